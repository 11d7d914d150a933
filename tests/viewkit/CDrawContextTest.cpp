/*
 * Renders shapes, text and bitmaps into offscreen images and checks chosen pixels, so the drawing
 * context's geometry rules stay fixed: which pixels fills and strokes cover, the direction of arc
 * angles, text alignment, clipping under a transform, and the choice of bitmap variant by scale.
 * inkBox measures where text landed, and referencePath finds stored PNGs next to this source. The
 * last test compares a drawing with a reference image, which it rewrites first when
 * SCORCHWIRE_UPDATE_REFERENCE_IMAGES is set.
 */
#include "RenderSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace scorchwire::gui;
using namespace scorchwire::gui::test;

namespace {
struct InkBox
{
    // Starts inverted, so the first inked pixel sets every edge; an image with no ink returns it
    // unchanged, with right below left.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

InkBox inkBox(const Image& image)
{
    InkBox box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y).alpha > 64)
            {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

std::string referencePath(const char* name)
{
    // __FILE__ is the path the compiler was given, so references resolve beside this source rather
    // than from the working directory.
    return (std::filesystem::path(__FILE__).parent_path() / "reference" / name).string();
}
} // namespace

TEST(CDrawContextTest, FilledRectCoversExactlyItsPixels)
{
    const Image image = drawImage(40, 40, [](CDrawContext* c) {
        c->setFillColor(kRedCColor);
        // The fill covers left and top inclusively and right and bottom exclusively: (10,10) to
        // (19,29) are painted, (20,10) and (10,30) are not.
        c->drawRect(CRect(10, 10, 20, 30), kDrawFilled);
    });
    EXPECT_EQ(image.pixel(10, 10), kRedCColor);
    EXPECT_EQ(image.pixel(19, 29), kRedCColor);
    for (auto [x, y] : {std::pair{9, 10}, {20, 10}, {10, 9}, {10, 30}})
        EXPECT_FALSE(image.painted(x, y)) << x << "," << y;
}

TEST(CDrawContextTest, OnePixelFrameLiesOnTheOutermostPixels)
{
    const Image image = drawImage(40, 40, [](CDrawContext* c) {
        c->setFrameColor(kBlueCColor);
        c->setLineWidth(1);
        // A 1-pixel stroke lies inside the rect on its outermost pixels, x 10 and 19, leaving 9,
        // 20 and the interior at (11,11) clear.
        c->drawRect(CRect(10, 10, 20, 20), kDrawStroked);
    });
    for (auto [x, y] : {std::pair{10, 10}, {19, 10}, {10, 19}, {19, 19}, {15, 10}})
        EXPECT_EQ(image.pixel(x, y), kBlueCColor) << x << "," << y;
    for (auto [x, y] : {std::pair{15, 15}, {11, 11}, {20, 15}, {9, 15}})
        EXPECT_FALSE(image.painted(x, y)) << x << "," << y;
}

TEST(CDrawContextTest, ArcAnglesStartRightAndRunClockwise)
{
    // A quarter arc from 0° to 90° on the circle of (10, 10, 110, 110): it runs from the right
    // end (110, 60) down to the bottom end (60, 110).
    const Image image = drawImage(120, 120, [](CDrawContext* c) {
        c->setDrawMode(kAntiAliasing);
        c->setFrameColor(kGreenCColor);
        c->setLineWidth(4);
        c->drawArc(CRect(10, 10, 110, 110), 0, 90, kDrawStroked);
    });
    // (95,95) is near 45° on the arc, since 60 + 50 × cos 45° ≈ 95.4; the points just past either
    // end must stay clear.
    EXPECT_TRUE(image.painted(109, 61));
    EXPECT_TRUE(image.painted(61, 109));
    EXPECT_TRUE(image.painted(95, 95));
    for (auto [x, y] : {std::pair{10, 60}, {60, 10}, {25, 25}, {109, 55}, {55, 109}})
        EXPECT_FALSE(image.painted(x, y)) << x << "," << y;
}

TEST(CDrawContextTest, FilledPolygonKeepsInsideItsVertices)
{
    // The down-triangle icon: (3, 6), (8, 10), (13, 6) in a 16 × 16 image.
    const Image image = drawImage(16, 16, [](CDrawContext* c) {
        c->setFillColor(CColor(180, 180, 180, 255));
        // The right vertex (13,6) and the tip (8,10) stay unpainted, like points outside the
        // slanted sides.
        c->drawPolygon({CPoint(3, 6), CPoint(8, 10), CPoint(13, 6)}, kDrawFilled);
    });
    EXPECT_EQ(image.pixel(8, 7), CColor(180, 180, 180, 255));
    EXPECT_EQ(image.pixel(4, 6), CColor(180, 180, 180, 255));
    EXPECT_EQ(image.pixel(11, 6), CColor(180, 180, 180, 255));
    for (auto [x, y] : {std::pair{8, 5}, {8, 10}, {2, 6}, {13, 6}, {4, 9}})
        EXPECT_FALSE(image.painted(x, y)) << x << "," << y;
}

TEST(CDrawContextTest, TextIsAlignedAndVerticallyCentred)
{
    const CRect box(20, 10, 180, 50);
    auto render = [&](CHoriTxtAlign align) {
        return inkBox(drawImage(200, 60, [&](CDrawContext* c) {
            auto font = makeOwned<CFontDesc>("DejaVu Sans", 16);
            c->setFont(font.get());
            c->setFontColor(kBlackCColor);
            c->drawString("HHHH", box, align);
        }));
    };
    const InkBox left = render(kLeftText), centre = render(kCenterText), right = render(kRightText);
    EXPECT_NEAR(left.left, box.left, 3);
    EXPECT_NEAR(right.right, box.right - 1, 3);
    // The +1 makes right inclusive, so the ink's midpoint is compared with the box centre at x
    // 100.
    EXPECT_NEAR((centre.left + centre.right + 1) / 2.0, box.getCenter().x, 1.5);
    // Equal widths show that alignment only shifts the text and never rescales it.
    EXPECT_EQ(left.right - left.left, centre.right - centre.left);
    // Capital letters sit a little above the middle of the line box, which includes descent.
    EXPECT_NEAR((centre.top + centre.bottom + 1) / 2.0, box.getCenter().y, 4);
    EXPECT_EQ(left.top, right.top);
}

TEST(CDrawContextTest, ClipAndTransformApplyToDrawing)
{
    const Image image = drawImage(40, 40, [](CDrawContext* c) {
        c->saveGlobalState();
        // The clip is set before the transform, so it stays in unscaled pixels: the rect
        // (5,5,15,10) doubled becomes (10,10,30,20) and is cut at x 20, leaving (10,10) to (19,19)
        // red.
        c->setClipRect(CRect(0, 0, 20, 40));
        CGraphicsTransform zoom;
        zoom.scale(2, 2);
        CDrawContextTransform scope(c, zoom);
        c->setFillColor(kRedCColor);
        c->drawRect(CRect(5, 5, 15, 10), kDrawFilled);
        c->restoreGlobalState();
    });
    EXPECT_EQ(image.pixel(10, 10), kRedCColor);
    EXPECT_EQ(image.pixel(19, 19), kRedCColor);
    EXPECT_FALSE(image.painted(20, 10));
    EXPECT_FALSE(image.painted(10, 20));
    EXPECT_FALSE(image.painted(9, 10));
}

TEST(CDrawContextTest, BitmapVariantFollowsTheScale)
{
    auto one = COffscreenContext::create(CPoint(4, 4), 1);
    one->setFillColor(kRedCColor);
    one->drawRect(CRect(0, 0, 4, 4), kDrawFilled);
    auto two = COffscreenContext::create(CPoint(4, 4), 2);
    two->setFillColor(kBlueCColor);
    two->drawRect(CRect(0, 0, 4, 4), kDrawFilled);
    auto bitmap = one->getBitmap();
    // The scale-2 bitmap becomes a second variant of the same bitmap, whose logical size stays 4 ×
    // 4.
    ASSERT_TRUE(bitmap->addBitmap(SharedPointer<CPlatformBitmap>(two->getPlatformBitmap())));
    EXPECT_EQ(bitmap->getSize(), CPoint(4, 4));

    for (double scale : {1.0, 1.5, 2.0})
    {
        const Image image = drawImage(4, 4, [&](CDrawContext* c) { c->drawBitmap(bitmap.get(), CRect(0, 0, 4, 4)); }, scale);
        // At scale 1 the red original is drawn; at 1.5 and 2 the 2× blue variant is chosen.
        EXPECT_EQ(image.pixel(1, 1), scale == 1.0 ? kRedCColor : kBlueCColor) << scale;
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), scale == 1.0 ? kRedCColor : kBlueCColor);
    }
}

TEST(CDrawContextTest, BitmapFromMissingOrBrokenFileIsEmpty)
{
    const auto dir = std::filesystem::temp_directory_path() / "scorchwire_viewkit_bitmap";
    std::filesystem::create_directories(dir);
    const auto broken = dir / "broken.png";
    std::FILE* f = std::fopen(broken.c_str(), "wb");
    std::fputs("\x89PNG\r\n\x1a\nnot really", f);
    std::fclose(f);
    // A missing path and a file that cannot be decoded must both give an unloaded bitmap of width
    // 0 that refuses extra variants.
    for (const std::string& path : {(dir / "missing.png").string(), broken.string()})
    {
        auto bitmap = makeOwned<CBitmap>(CResourceDescription(path));
        EXPECT_FALSE(bitmap->isLoaded());
        EXPECT_EQ(bitmap->getWidth(), 0);
        EXPECT_FALSE(bitmap->addBitmap(CPlatformBitmap::create(4, 4)));
    }
    std::filesystem::remove_all(dir);
}

TEST(CDrawContextTest, ShapesMatchTheReferenceImage)
{
    const Image image = drawImage(64, 48, [](CDrawContext* c) {
        c->setDrawMode(kAntiAliasing);
        c->setFillColor(CColor(38, 41, 46, 255));
        c->drawEllipse(CRect(4, 4, 44, 44), kDrawFilled);
        c->setFrameColor(CColor(190, 150, 30, 255));
        c->setLineWidth(2.4);
        c->drawArc(CRect(4, 4, 44, 44), 145, 300, kDrawStroked);
        c->setFillColor(CColor(105, 105, 105, 255));
        // false adopts the path without adding a reference, so the SharedPointer's release is its
        // only one; the plain path below is released by forget instead.
        SharedPointer<CGraphicsPath> bar(c->createRoundRectGraphicsPath(CRect(48, 8, 60, 40), 3), false);
        c->drawGraphicsPath(bar.get(), kPathFilled);
        auto* path = c->createGraphicsPath();
        path->beginSubpath(CPoint(2, 46));
        path->addLine(CPoint(30, 30));
        path->addLine(CPoint(62, 46));
        path->closeSubpath();
        c->setFillColor(CColor(12, 255, 4, 120));
        c->drawGraphicsPath(path, kPathFilled);
        path->forget();
    });
    const std::string reference = referencePath("shapes.png");
    // Setting the variable rewrites the reference from this run's drawing before it is read back,
    // so that run compares against itself.
    if (std::getenv("SCORCHWIRE_UPDATE_REFERENCE_IMAGES"))
        cairo_surface_write_to_png(image.surface(), reference.c_str());
    auto stored = CPlatformBitmap::createFromPNG(reference);
    ASSERT_TRUE(stored) << reference;
    ASSERT_EQ(stored->getSize(), CPoint(64, 48));
    // The stored PNG is drawn into a fresh context, so both images are read through the same pixel
    // accessor.
    Image expected{COffscreenContext::create(CPoint(64, 48))};
    expected.context->drawBitmap(makeOwned<CBitmap>(stored).get(), CRect(0, 0, 64, 48));
    int differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const CColor a = image.pixel(x, y), b = expected.pixel(x, y);
            // The largest channel difference per pixel; only differences above 24 of 255 are
            // counted.
            const int d = std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue),
                                    std::abs(a.alpha - b.alpha)});
            differing += d > 24;
        }
    // Anti-aliasing may differ slightly between cairo versions along edges.
    EXPECT_LE(differing, 40);
}
