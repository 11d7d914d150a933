/*
 * Renders a Vumeter offscreen after each setter and counts the pixels of its bar, which fixes how
 * a level becomes a length. The tests cover a 30 dB scale truncated to whole decibels and a shown
 * level that falls by a fixed factor on each draw but rises at once. They also cover clamping of
 * loud and non-finite levels, divider columns with an outline, a vertical bar in a tall view, and
 * the redraw timer each meter owns. Every test builds its own meter, because the shown level
 * carries over from one draw to the next.
 */
#include "editor/meters/Vumeter.h"

#include "PixelSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

using namespace scorchwire;
using namespace scorchwire::gui;
using scorchwire::test::drawView;
using scorchwire::test::Pixels;

namespace {

// The editor's left meter: 716 pixels wide.
const CRect kMeter(41, 384, 757, 390);
constexpr int kMiddleRow = 387;
const CColor kTheme(190, 150, 30, 255);
const CColor kDivider(34, 34, 34, 255);

// With pitch 0 the level tests find every lit pixel in the theme colour, so 0 gives a bar without
// divider columns.
SharedPointer<Vumeter> makeMeter(int32_t dividerPitch = 0)
{
    auto meter = makeOwned<Vumeter>(kMeter);
    meter->setDividerPitch(dividerPitch);
    return meter;
}

Pixels drawMeter(Vumeter& meter)
{
    return drawView(meter, 800, 400);
}

/** Lit pixels of the middle row, checking that they form one run from the left end. */
int litPixels(const Pixels& image)
{
    // Counts theme-coloured pixels from the bar's left end at x 41, then fails on any
    // non-transparent pixel after them, so a gap in the bar or a stray pixel breaks the count.
    int lit = 0;
    while (lit < 800 && image.pixel(41 + lit, kMiddleRow) == kTheme)
        ++lit;
    for (int x = 41 + lit; x < 800; ++x)
        EXPECT_EQ(image.pixel(x, kMiddleRow).alpha, 0) << "lit pixel at " << x << " after the run";
    return lit;
}

} // namespace

TEST(Vumeter, LightsTheBarOnADecibelScale)
{
    struct LevelCase
    {
        float peak;
        int lit;
    };
    // 0 dB, -6.02 dB, -20 dB and -30.46 dB (below the 30 dB range). The decibels are truncated
    // toward zero: the float nearest 0.1 lies a hair above -20 dB and shows as -19 dB; the next
    // float below it shows as -20 dB.
    const LevelCase cases[] = {{1.0f, 716}, {0.5f, 573}, {0.1f, 263}, {std::nextafter(0.1f, 0.0f), 239}, {0.03f, 0}};
    // The lit length is 716 × (30 + dB) / 30, rounded up. -6 dB gives 572.8, shown as 573. -19 dB
    // gives 262.5, shown as 263. -20 dB gives 238.7, shown as 239.
    for (const auto& c : cases)
    {
        auto meter = makeMeter();
        meter->setLevel(c.peak);
        const auto image = drawMeter(*meter);
        EXPECT_EQ(litPixels(image), c.lit) << c.peak;
        EXPECT_EQ(image.region(0, 0, 800, 384).area + image.region(0, 390, 800, 400).area, 0) << "only inside the view";
        EXPECT_EQ(image.pixel(41, 384), c.lit ? kTheme : CColor(0, 0, 0, 0)) << "full height";
        EXPECT_EQ(image.pixel(41, 389), c.lit ? kTheme : CColor(0, 0, 0, 0));
    }
}

TEST(Vumeter, FallsByTheReleaseFactorOnEveryDraw)
{
    auto meter = makeMeter();
    meter->setLevel(1.0f);
    EXPECT_EQ(litPixels(drawMeter(*meter)), 716);
    meter->setLevel(0);
    // 0.7, 0.49, 0.343, … : -3.1, -6.2, -9.3 dB … ; the ninth draw (-27.9 dB) still lights
    // 72 pixels, the tenth (-31.0 dB) is below the range.
    const std::vector<int> expected = {645, 573, 502, 430, 358, 287, 215, 144, 72, 0, 0};
    // Each draw multiplies the shown level by 0.7. The first draw after silence shows 0.7, which
    // is -3.1 dB truncated to -3, and 716 × 27 / 30 = 644.4 lights 645 pixels.
    std::vector<int> lit;
    for (size_t i = 0; i < expected.size(); ++i)
        lit.push_back(litPixels(drawMeter(*meter)));
    EXPECT_EQ(lit, expected);
    EXPECT_GT(meter->getShownLevel(), 0) << "still falling below the range";

    Pixels canvas(1, 1, [](CDrawContext*) {});
    for (int i = 0; i < 140; ++i)
        meter->draw(canvas.context());
    EXPECT_GT(meter->getShownLevel(), 0) << "about 1e-24 after 150 draws";
    for (int i = 0; i < 50; ++i)
        meter->draw(canvas.context());
    // After 152 draws the level is 0.7^152, about 3e-24. After 202 draws it would be about 5e-32,
    // which is below 1e-30 and reads as exactly 0; silence reports -31 dB.
    EXPECT_EQ(meter->getShownLevel(), 0) << "snaps to silence below 1e-30";
    EXPECT_EQ(meter->getLevelDb(), -31);
}

TEST(Vumeter, RisesAtOnce)
{
    auto meter = makeMeter();
    meter->setLevel(0.1f);
    drawMeter(*meter);
    meter->setLevel(1.0f);
    EXPECT_EQ(litPixels(drawMeter(*meter)), 716);
}

TEST(Vumeter, LevelAboveFullScaleLightsTheWholeBarOnly)
{
    auto meter = makeMeter();
    meter->setLevel(2.0f);
    const auto image = drawMeter(*meter);
    // 20 × log10(2) is 6.02 dB, which truncates to 6. The bar still stops at its right end, and
    // nothing is drawn left of x 41.
    EXPECT_EQ(meter->getLevelDb(), 6);
    EXPECT_EQ(litPixels(image), 716);
    EXPECT_EQ(image.pixel(40, kMiddleRow).alpha, 0);
}

TEST(Vumeter, NonFiniteLevelsNeitherStickNorBreakTheScale)
{
    auto meter = makeMeter();
    meter->setLevel(std::numeric_limits<float>::infinity());
    EXPECT_EQ(litPixels(drawMeter(*meter)), 716);
    meter->setLevel(0);
    // After 41 draws of silence the bar is dark, so the infinite peak did not stay as the shown
    // level; a NaN level then lights nothing either.
    for (int i = 0; i < 40; ++i)
        drawMeter(*meter);
    EXPECT_EQ(litPixels(drawMeter(*meter)), 0) << "an infinite peak falls like any other";
    meter->setLevel(std::nanf(""));
    EXPECT_EQ(litPixels(drawMeter(*meter)), 0);
}

TEST(Vumeter, DividersCrossTheWholeBar)
{
    auto meter = makeMeter(6);
    meter->setLevel(0.5f); // lights 573 pixels, up to x 613
    const auto image = drawMeter(*meter);
    std::set<int> dark;
    for (int x = 0; x < 800; ++x)
    {
        const CColor c = image.pixel(x, kMiddleRow);
        if (c == kDivider)
            dark.insert(x);
        else if (x >= 41 && x < 614)
            EXPECT_EQ(c, kTheme) << x;
        else
            EXPECT_EQ(c.alpha, 0) << x;
    }
    // The outline's left edge, then one divider every 6 pixels; the last one is on the
    // outline's right edge: 121 columns.
    std::set<int> expected = {41};
    // The pitch of 6 puts dividers at 42, 48, and so on up to 42 + 6 × 119 = 756, the outline's
    // right edge. With the left edge at 41 that makes 121 columns, and inserting 756 again leaves
    // the set unchanged.
    for (int x = 42; x < 757; x += 6)
        expected.insert(x);
    expected.insert(756);
    EXPECT_EQ(dark, expected);
    for (int x = 41; x < 757; ++x)
    {
        EXPECT_EQ(image.pixel(x, 384), kDivider) << "outline top at " << x;
        EXPECT_EQ(image.pixel(x, 389), kDivider) << "outline bottom at " << x;
    }
}

TEST(Vumeter, TakesANewColourAtTheNextDraw)
{
    auto meter = makeMeter();
    meter->setLevel(1.0f);
    meter->setColour(CColor(0, 128, 255, 255));
    EXPECT_EQ(drawMeter(*meter).pixel(300, kMiddleRow), CColor(0, 128, 255, 255));
}

TEST(Vumeter, TallerThanWideFillsFromTheBottom)
{
    // A view 6 wide and 100 tall is vertical: -6 dB lights 24/30 of 100 = 80 rows from the bottom,
    // which are rows 20 to 99.
    auto meter = makeOwned<Vumeter>(CRect(10, 0, 16, 100));
    meter->setDividerPitch(0);
    EXPECT_FALSE(meter->isHorizontal());
    meter->setLevel(0.5f); // -6 dB of 30: the lower 80 pixels
    const auto image = drawView(*meter, 20, 100);
    EXPECT_EQ(image.columnCoverage(12, 0, 100), 80);
    EXPECT_EQ(image.pixel(12, 99), kTheme);
    EXPECT_EQ(image.pixel(12, 19).alpha, 0);
}

namespace {
// Counts redraw requests instead of invalidating, so the ticks of the meter's own timer can be
// observed.
struct CountingMeter : Vumeter
{
    using Vumeter::Vumeter;
    void invalid() override { ++invalidations; }
    int invalidations = 0;
};
} // namespace

TEST(Vumeter, ItsOwnTimerRedrawsItEvery30Milliseconds)
{
    const size_t timersBefore = CVSTGUITimer::getNumRunning();
    {
        auto meter = makeOwned<CountingMeter>(kMeter);
        EXPECT_EQ(CVSTGUITimer::getNumRunning(), timersBefore + 1);
        // The timer fires once 30 ms of simulated time have passed, not at 29 ms; each further 30
        // ms gives one more redraw.
        CVSTGUITimer::advanceAll(29);
        EXPECT_EQ(meter->invalidations, 0);
        CVSTGUITimer::advanceAll(1);
        EXPECT_EQ(meter->invalidations, 1);
        CVSTGUITimer::advanceAll(30);
        EXPECT_EQ(meter->invalidations, 2);

        auto otherTimer = makeOwned<CVSTGUITimer>(static_cast<CBaseObject*>(nullptr), 30, false);
        EXPECT_EQ(meter->notify(otherTimer.get(), CVSTGUITimer::kMsgTimer), kMessageUnknown);
        EXPECT_EQ(meter->invalidations, 2) << "only its own timer's ticks";
        meter->setLevel(0.5f);
        EXPECT_EQ(meter->invalidations, 3) << "and every new level";
    }
    EXPECT_EQ(CVSTGUITimer::getNumRunning(), timersBefore) << "the timer stops with the meter";
}
