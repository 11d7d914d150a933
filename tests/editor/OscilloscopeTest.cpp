/*
 * Pixel tests of the Oscilloscope meter: which sample each of the 720 columns shows, where zero
 * and full-scale values lie, the fill under a full-scale trace, how empty or oversized blocks are
 * handled, and its opacity inside a container. Each test builds a fresh scope through makeScope,
 * feeds it an int8 block with setData and draws it alone with drawView into an 800 × 500
 * transparent image. drawView draws in parent coordinates, so view pixels appear offset by (L, T).
 * spikeBlock and spikeRegion find a single full-scale sample by looking only at the lower band
 * that nothing else reaches.
 */
#include "editor/meters/Oscilloscope.h"

#include "PixelSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace scorchwire;
using namespace scorchwire::gui;
using scorchwire::test::drawView;
using scorchwire::test::Pixels;

namespace {

// The editor's scope: 720 × 65 at (40, 415).
const CRect kScope(40, 415, 760, 480);
// The scope's left and top edges, used to turn positions inside the view into image coordinates.
constexpr int L = 40;
constexpr int T = 415;
// Its channels are distinct, so the fill test can check each one scaled by 0.75: 200 → 150, 100 →
// 75, 40 → 30.
const CColor kLine(200, 100, 40, 255);

SharedPointer<Oscilloscope> makeScope()
{
    auto scope = makeOwned<Oscilloscope>(kScope);
    scope->setLineColour(kLine);
    return scope;
}

Pixels drawScope(Oscilloscope& scope)
{
    return drawView(scope, 800, 500);
}

/** A block of zeros with one sample at full scale. */
std::vector<int8_t> spikeBlock(size_t length, size_t index)
{
    std::vector<int8_t> block(length, 0);
    // 127 is the largest int8 value, which draws at full scale.
    block[index] = 127;
    return block;
}

/** The fully covered pixels in the lower part of the scope, where only a spike reaches. */
Pixels::Region spikeRegion(const Pixels& image)
{
    // Rows T + 50 up to T + 66 inclusive, since toY is exclusive; the 0.98 threshold drops
    // anti-aliased edge pixels, and the zero line at T + 31…32 lies above the band.
    return image.region(0, T + 50, 800, T + 67, 0.98);
}

// Counts pixels that are fully opaque across the whole image width, not just across the scope.
int opaqueInRow(const Pixels& image, int y)
{
    int count = 0;
    for (int x = 0; x < 800; ++x)
        count += image.pixel(x, y).alpha == 255;
    return count;
}

} // namespace

TEST(Oscilloscope, StartsAsAFlatLineThroughTheMiddle)
{
    auto scope = makeScope();
    const auto image = drawScope(*scope);
    // Zero samples lie at T + 32; the line is 2 pixels wide.
    for (int x : {L + 10, L + 360, L + 710})
    {
        EXPECT_EQ(image.pixel(x, T + 31), kLine) << x;
        EXPECT_EQ(image.pixel(x, T + 32).alpha, 255) << x;
        // Rows T + 30 and T + 33 stay almost empty, so nothing spills beyond the two line rows.
        EXPECT_LT(image.coverage(x, T + 30), 0.02) << x;
        EXPECT_LT(image.coverage(x, T + 33), 0.02) << x;
    }
}

TEST(Oscilloscope, SpreadsABlockOf1024SamplesOverTheColumns)
{
    // Column c shows sample floor(c × 1024 / 720): some samples are skipped.
    struct MappingCase
    {
        size_t sample;
        int column; // -1: never shown
    };
    // Worked with the rule above: column 2 gives floor(2.84) = 2 and column 3 gives floor(4.27) =
    // 4, so sample 3 is skipped; column 360 gives exactly 512; column 719 gives floor(1022.58) =
    // 1022, which leaves 1023 unshown.
    const MappingCase cases[] = {{1, 1}, {2, 2}, {3, -1}, {512, 360}, {1022, 719}, {1023, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sample);
        auto scope = makeScope();
        const auto block = spikeBlock(1024, c.sample);
        scope->setData(block.data(), 1024);
        const auto spike = spikeRegion(drawScope(*scope));
        // A skipped sample leaves no pixel above the threshold in the band.
        if (c.column < 0)
            EXPECT_EQ(spike.area, 0);
        else
            EXPECT_NEAR(spike.centreX, L + c.column, c.column == 719 ? 0.6 : 0.1);
    }
}

TEST(Oscilloscope, StretchesABlockOf88SamplesOverAbout8ColumnsEach)
{
    struct RunCase
    {
        size_t sample;
        int firstColumn;
        int lastColumn;
    };
    // The same floor rule with 88 samples: column c shows floor(c × 88 / 720), so sample 1 starts
    // at column 9 (floor 1.1) and sample 5 spans 41…49, nine columns, because 720 / 88 ≈ 8.18 does
    // not divide evenly.
    const RunCase cases[] = {{1, 9, 16}, {4, 33, 40}, {5, 41, 49}, {44, 360, 368}, {86, 704, 711}};
    std::vector<int> widths;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sample);
        auto scope = makeScope();
        const auto block = spikeBlock(88, c.sample);
        scope->setData(block.data(), 88);
        const auto image = drawScope(*scope);
        // The run's centre is the midpoint of its first and last columns, for example (9 + 16) / 2
        // = 12.5, giving L + 12.5.
        EXPECT_NEAR(spikeRegion(image).centreX, L + (c.firstColumn + c.lastColumn) / 2.0, 0.1);
        // The flat top of the run, 2 pixels thick around T + 64.5, plus the same ends each time.
        widths.push_back(opaqueInRow(image, T + 64) - (c.lastColumn - c.firstColumn));
    }
    // Each run's width minus its column span should be the same constant; a different value would
    // mean the ends of the run changed with its position.
    for (int width : widths)
        EXPECT_EQ(width, widths.front()) << "runs differ only by their column counts";
}

TEST(Oscilloscope, FullScaleBlockFillsTheTriangleBackToTheStart)
{
    auto scope = makeScope();
    // Every sample at full scale puts the whole trace on the bottom row, T + 64.5.
    const std::vector<int8_t> block(1024, 127);
    scope->setData(block.data(), 1024);
    const auto image = drawScope(*scope);

    // Outline: down from the start point (L, T + 32.5) to T + 64.5, then along it.
    EXPECT_EQ(image.pixel(L, T + 40).alpha, 255);
    for (int x : {L + 5, L + 360, L + 718})
    {
        EXPECT_EQ(image.pixel(x, T + 64).alpha, 255) << x;
        EXPECT_LT(image.coverage(x, T + 66), 0.02) << x;
    }

    // Fill: the triangle (L, T + 32.5), (L, T + 64.5), (L + 719, T + 64.5) in 0.75 of the
    // line colour at alpha 172. Sample a grid away from its edges.
    const CColor fill(150, 75, 30, 172);
    int inside = 0, outside = 0;
    // A 7 × 3 pixel grid that stays clear of the scope's left and right edges and of the bottom
    // line.
    for (int x = L + 3; x < L + 716; x += 7)
        for (int y = T + 20; y < T + 63; y += 3)
        {
            // The fill's slanted edge runs from (L, T + 32.5) to (L + 719, T + 64.5); at pixel
            // centre x = L + 359 it is T + 32.5 + 32 × 359.5 / 719 = T + 48.5.
            const double diagonal = T + 32.5 + 32.0 * (x + 0.5 - L) / 719;
            // Pixels within 2 of the slanted edge are anti-aliased, so they are left unchecked.
            if (std::abs(y + 0.5 - diagonal) < 2)
                continue;
            const CColor c = image.pixel(x, y);
            // A larger y lies below the slanted edge, which is inside the triangle.
            if (y + 0.5 > diagonal)
            {
                ++inside;
                EXPECT_EQ(c.alpha, fill.alpha) << x << "," << y;
                EXPECT_NEAR(c.red, fill.red, 1) << x << "," << y;
                EXPECT_NEAR(c.green, fill.green, 1) << x << "," << y;
                EXPECT_NEAR(c.blue, fill.blue, 1) << x << "," << y;
            }
            else
            {
                ++outside;
                EXPECT_EQ(c.alpha, 0) << x << "," << y;
            }
        }
    // Both counts must be large, so neither loop branch can pass without having been run.
    EXPECT_GT(inside, 300);
    EXPECT_GT(outside, 300);
}

TEST(Oscilloscope, EmptyBlockRedrawsThePreviousOne)
{
    auto scope = makeScope();
    const auto block = spikeBlock(88, 5);
    scope->setData(block.data(), 88);
    const auto previous = drawScope(*scope);
    // A count of zero with a valid pointer.
    scope->setData(block.data(), 0);
    // Pixels::operator== compares every un-premultiplied pixel, so any change in the drawing fails
    // this check.
    EXPECT_TRUE(drawScope(*scope) == previous);
    scope->setData(nullptr, 0);
    EXPECT_TRUE(drawScope(*scope) == previous);
    // Also exercises the count being a signed int32_t.
    scope->setData(block.data(), -5);
    EXPECT_TRUE(drawScope(*scope) == previous) << "a negative count is an empty block";
}

TEST(Oscilloscope, KeepsAtMostItsCapacity)
{
    auto scope = makeScope();
    std::vector<int8_t> block(20000, 0);
    // Every sample from the capacity onward is full scale, so if any of them were kept, a spike
    // would show in the lower band.
    std::fill(block.begin() + Oscilloscope::kCapacity, block.end(), 127);
    scope->setData(block.data(), static_cast<int32_t>(block.size()));
    EXPECT_EQ(spikeRegion(drawScope(*scope)).area, 0) << "only the first 16384 samples are shown";
}

TEST(Oscilloscope, IsDrawnAt86PercentOpacity)
{
    auto container = makeOwned<CViewContainer>(CRect(0, 0, 800, 500));
    // With transparency on, the container paints no background, so the alpha read below comes from
    // the scope alone.
    container->setTransparency(true);
    auto scope = makeScope();
    // Gives the container its own reference, so adding the view does not take the one held by
    // scope.
    scope->remember();
    container->addView(scope.get());
    const Pixels image(800, 500, [&](CDrawContext* context) { container->draw(context); });
    // 0.86 × 255 ≈ 219.3, read at the zero line's fully covered row.
    EXPECT_NEAR(image.pixel(L + 360, T + 31).alpha, 0.86 * 255, 1);
}
