/*
 * Checks that MyBitmap accepts extra PNG files as resolution variants, with each one's scale
 * factor taken from its width against the main picture, and that it refuses variants it cannot
 * place. PngFile writes a one-colour ARGB PNG with cairo into the gtest temporary folder and
 * deletes it in its destructor, so each file exists for exactly as long as its local. The first
 * test then draws the bitmap into Pixels contexts at scales 1 and 2 to see which representation is
 * drawn.
 */
#include "editor/controls/MyBitmap.h"

#include "PixelSupport.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <string>

using namespace scorchwire;
using namespace scorchwire::gui;
using scorchwire::test::Pixels;

namespace {

/** A PNG file of one colour in the test's temporary folder, removed at the end. */
class PngFile
{
public:
    PngFile(const std::string& name, int width, int height, const CColor& colour)
    : path(::testing::TempDir() + name)
    {
        // ARGB32 keeps the alpha channel, so the colour's normAlpha survives into the file.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgba(cr, colour.normRed(), colour.normGreen(), colour.normBlue(), colour.normAlpha());
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
    }
    // Runs when the local goes out of scope, so later tests never see a file left behind by an
    // earlier one.
    ~PngFile() { std::remove(path.c_str()); }

    const std::string path;
};

} // namespace

TEST(MyBitmap, AddsAVariantScaledByItsWidth)
{
    const PngFile main("scorchwire_background.png", 8, 4, kRedCColor);
    // 16 pixels against the main picture's 8 gives a scale factor of 2.
    const PngFile twice("scorchwire_backgroundx2.png", 16, 8, kBlueCColor);
    // 12 pixels against 8 gives 1.5, a scale between the other two.
    const PngFile oneAndHalf("scorchwire_backgroundx15.png", 12, 6, kGreenCColor);
    auto bitmap = makeOwned<MyBitmap>(CResourceDescription(main.path));
    ASSERT_TRUE(bitmap->isLoaded());

    EXPECT_TRUE(bitmap->addResolutionVariant(twice.path));
    EXPECT_TRUE(bitmap->addResolutionVariant(oneAndHalf.path));
    EXPECT_EQ(bitmap->getNumRepresentations(), 3u);
    EXPECT_EQ(bitmap->getBestPlatformBitmapForScaleFactor(2)->getScaleFactor(), 2);
    EXPECT_EQ(bitmap->getBestPlatformBitmapForScaleFactor(1.5)->getScaleFactor(), 1.5);
    EXPECT_EQ(bitmap->getWidth(), 8) << "the size stays the main picture's";

    auto drawAt = [&](double scale) {
        // Draws into the same 8 × 4 logical rectangle at each scale, so only the context's scale
        // factor decides which representation is used.
        return Pixels(8, 4, [&](CDrawContext* context) { context->drawBitmap(bitmap.get(), CRect(0, 0, 8, 4)); }, scale);
    };
    // At scale 1 the red main picture fills the rectangle.
    EXPECT_EQ(drawAt(1).pixel(3, 1), kRedCColor);
    EXPECT_EQ(drawAt(2).pixel(7, 3), kBlueCColor) << "a 2x context draws the 2x picture";
}

TEST(MyBitmap, RefusesAVariantThatCannotBeAdded)
{
    const PngFile main("scorchwire_main.png", 8, 4, kRedCColor);
    const PngFile same("scorchwire_same.png", 8, 4, kBlueCColor);
    auto bitmap = makeOwned<MyBitmap>(CResourceDescription(main.path));
    EXPECT_FALSE(bitmap->addResolutionVariant(::testing::TempDir() + "scorchwire_missing.png"));
    // The width matches the main picture, so the variant's scale would come out as 1, a slot the
    // main picture already holds.
    EXPECT_FALSE(bitmap->addResolutionVariant(same.path)) << "a second picture of scale 1";
    EXPECT_EQ(bitmap->getNumRepresentations(), 1u);

    const PngFile twice("scorchwire_twice.png", 16, 8, kBlueCColor);
    // The main file was never written, so this bitmap has nothing loaded.
    auto missing = makeOwned<MyBitmap>(CResourceDescription(::testing::TempDir() + "scorchwire_missing.png"));
    EXPECT_FALSE(missing->addResolutionVariant(twice.path)) << "no main picture to scale against";
    EXPECT_FALSE(missing->isLoaded());
}
