/*
 * Checks the rotary knob. Vertical drags change its 0 to 1 value by 1/128 per pixel, or 1/1024
 * with Shift alone. Each change is reported to a ListenerLog, which also counts edit begins and
 * ends. A kControl left click or a double-click resets the value to 0.5, and setValue from outside
 * is ignored while the mouse is down or when the value is out of range. drag() drives a whole
 * press, move and release gesture and returns only the values reported by the moves. The drawing
 * tests render the knob and measure the arc and pointer outside its body, checking widths that
 * scale with the knob's size and the arc's end angles.
 */
#include "editor/controls/Knob.h"

#include "PixelSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace scorchwire;
using namespace scorchwire::gui;
using scorchwire::test::drawView;
using scorchwire::test::ListenerLog;

namespace {

const CRect kSmallKnob(0, 0, 60, 60);
constexpr int kMiddleY = 30;

/** Presses the left button at the middle of the knob, moves by each step (positive: down),
    releases, and answers the values reported to the listener. */
std::vector<float> drag(Knob& knob, ListenerLog& log, const std::vector<int>& steps, int32_t modifiers = 0)
{
    const CButtonState buttons(kLButton | modifiers);
    CPoint where(30, kMiddleY);
    knob.onMouseDown(where, buttons);
    const size_t before = log.values.size();
    for (int step : steps)
    {
        where.y += step;
        knob.onMouseMoved(where, buttons);
    }
    std::vector<float> reported(log.values.begin() + before, log.values.end());
    knob.onMouseUp(where, buttons);
    return reported;
}

struct DragCase
{
    const char* name;
    std::vector<int> steps;
    int32_t modifiers;
    float expectedValue;
    std::vector<float> expectedReports;
};

} // namespace

TEST(Knob, DragsFromZeroAsTheMouseTravels)
{
    // From 0, 128 pixels up reach 1, and further travel is clamped without a report. Shift alone
    // scales by 1/8, so 128 pixels give 0.125 and 1024 give 1. A move of -2 then +2 reports 2/128
    // = 1/64 and then 0, one report per change.
    const std::vector<DragCase> cases = {
        {"128 pixels up reach the top", {-128}, 0, 1.0f, {1.0f}},
        {"10 more pixels change and report nothing", {-128, -10}, 0, 1.0f, {1.0f}},
        {"Shift makes the same travel an eighth", {-128}, kShift, 0.125f, {0.125f}},
        {"Shift needs 1024 pixels for the whole range", {-1024}, kShift, 1.0f, {1.0f}},
        {"3 pixels down from 0 report nothing", {3}, 0, 0.0f, {}},
        {"Alt does not slow the drag", {-64}, kAlt, 0.5f, {0.5f}},
        {"Shift with another modifier is not fine mode", {-64}, kShift | kAlt, 0.5f, {0.5f}},
        {"up and back down to the start reports the return", {-2, 2}, 0, 0.0f, {1.0f / 64, 0.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ListenerLog log;
        // Rectangle, listener and tag 5.
        auto knob = makeOwned<Knob>(kSmallKnob, &log, 5);
        knob->setValue(0);
        EXPECT_EQ(drag(*knob, log, c.steps, c.modifiers), c.expectedReports);
        EXPECT_FLOAT_EQ(knob->getValue(), c.expectedValue);
    }
}

TEST(Knob, EveryPixelOfAFullDragReportsOnce)
{
    ListenerLog log;
    auto knob = makeOwned<Knob>(kSmallKnob, &log, 5);
    // 140 one-pixel moves from 0. The first 128 each report a further 1/128, up to 1; the last 12
    // are clamped and report nothing.
    const auto reported = drag(*knob, log, std::vector<int>(140, -1));
    ASSERT_EQ(reported.size(), 128u);
    EXPECT_FLOAT_EQ(reported.front(), 1.0f / 128);
    EXPECT_FLOAT_EQ(reported.back(), 1.0f);
}

TEST(Knob, OnlyTheLeftButtonDrags)
{
    // Right, middle, and left together with right: none of them starts a drag.
    for (int32_t buttons : {int32_t(kRButton), int32_t(kMButton), kLButton | kRButton})
    {
        ListenerLog log;
        auto knob = makeOwned<Knob>(kSmallKnob, &log, 5);
        CPoint where(30, 30);
        knob->onMouseDown(where, buttons);
        where.y -= 50;
        knob->onMouseMoved(where, buttons);
        EXPECT_TRUE(log.values.empty()) << buttons;
        EXPECT_EQ(knob->getValue(), 0.0f);
    }
}

TEST(Knob, ResetsToTheMiddleOnCommandClickAndDoubleClick)
{
    struct ResetCase
    {
        const char* name;
        int32_t buttons;
        bool resets;
    };
    // Only a double-click with either button, or kControl with the left button and without Shift,
    // resets. kApple is not taken as kControl.
    const ResetCase cases[] = {
        {"right double click", kRButton | kDoubleClick, true},
        {"left double click", kLButton | kDoubleClick, true},
        {"Command-click", kLButton | kControl, true},
        {"Command-Shift-click", kLButton | kControl | kShift, false},
        {"Command with the right button", kRButton | kControl, false},
        {"plain click", kLButton, false},
        {"Control-click (kApple)", kLButton | kApple, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ListenerLog log;
        // The drive knob's parameter defaults to 0; the knob still resets to 0.5.
        auto knob = makeOwned<Knob>(kSmallKnob, &log, 5);
        knob->setValue(0);
        CPoint where(30, 30);
        knob->onMouseDown(where, c.buttons);
        // Every press begins an edit and every release ends one, whether or not it resets.
        EXPECT_EQ(log.begins, 1);
        EXPECT_EQ(log.values, c.resets ? std::vector<float>{0.5f} : std::vector<float>{});
        EXPECT_FLOAT_EQ(knob->getValue(), c.resets ? 0.5f : 0.0f);
        knob->onMouseUp(where, c.buttons);
        EXPECT_EQ(log.ends, 1);
    }
}

TEST(Knob, DragContinuesFromTheResetValue)
{
    ListenerLog log;
    auto knob = makeOwned<Knob>(kSmallKnob, &log, 5);
    // The press reports the reset value 0.5, so it is not in drag's result. 32 pixels up then add
    // 0.25, giving 0.75.
    EXPECT_EQ(drag(*knob, log, {-32}, kControl), (std::vector<float>{0.75f}));
    EXPECT_EQ(log.values.front(), 0.5f);
}

TEST(Knob, TakesOutsideValuesOnlyWhenIdleAndInRange)
{
    ListenerLog log;
    auto knob = makeOwned<Knob>(kSmallKnob, &log, 5);
    knob->setValue(0.5f);
    EXPECT_EQ(knob->getValue(), 0.5f);
    // Values above 1, below 0 and NaN are all ignored.
    for (float outside : {1.2f, -0.1f, std::nanf("")})
    {
        knob->setValue(outside);
        EXPECT_EQ(knob->getValue(), 0.5f) << outside;
    }

    CPoint where(30, 30);
    // A right press does not drag, but it still counts as the mouse being down and it begins an
    // edit.
    knob->onMouseDown(where, kRButton);
    knob->setValue(0.9f);
    EXPECT_EQ(knob->getValue(), 0.5f) << "ignored while the mouse is down";
    knob->onMouseUp(where, kRButton);
    knob->setValue(0.9f);
    EXPECT_EQ(knob->getValue(), 0.9f);
    EXPECT_EQ(log.begins, 1) << "only the press was an edit";
    EXPECT_TRUE(log.values.empty());

    // A drag starts from the outside value: 64 pixels up add half the range.
    knob->setValue(0.25f);
    // 0.25 plus 64/128 gives 0.75.
    EXPECT_EQ(drag(*knob, log, {-64}), (std::vector<float>{0.75f}));
}

TEST(Knob, ReportsADragBackToTheLastReportedValueAfterAnOutsideChange)
{
    ListenerLog log;
    auto knob = makeOwned<Knob>(kSmallKnob, &log, 5);
    drag(*knob, log, {-200});
    knob->setValue(0.3f); // host automation pulls it down
    // The second drag ends at 1.0, the same value the first drag reported. Because the knob held
    // 0.3 when the drag began, the value is reported again.
    EXPECT_EQ(drag(*knob, log, {-200}), (std::vector<float>{1.0f}));
}

TEST(Knob, CancelledDragEndsTheEdit)
{
    ListenerLog log;
    auto knob = makeOwned<Knob>(kSmallKnob, &log, 5);
    CPoint where(30, 30);
    knob->onMouseDown(where, kLButton);
    // Cancelling ends the edit and leaves the knob idle, so setValue is accepted again.
    knob->onMouseCancel();
    EXPECT_EQ(log.ends, 1);
    knob->setValue(0.25f);
    EXPECT_EQ(knob->getValue(), 0.25f);
}

TEST(Knob, CopyKeepsValueAndLookButNoParent)
{
    ListenerLog log;
    auto knob = makeOwned<Knob>(CRect(5, 5, 65, 65), &log, 7);
    knob->setValue(0.25f);
    knob->setArcColour(CColor(1, 2, 3, 255));
    // Adopts the reference newCopy returns without adding another.
    SharedPointer<Knob> copy(knob->newCopy(), false);
    EXPECT_EQ(copy->getViewSize(), knob->getViewSize());
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getValue(), 0.25f);
    EXPECT_EQ(copy->getArcColour(), CColor(1, 2, 3, 255));
    EXPECT_EQ(copy->getListener(), &log);
    auto container = makeOwned<CViewContainer>(CRect(0, 0, 100, 100));
    // Gives the container a reference of its own; addView succeeding shows the copy has no parent.
    copy->remember();
    EXPECT_TRUE(container->addView(copy.get()));
}

// Drawing: the arc and pointer are measured where nothing else is drawn, outside the body
// (the knob's rectangle inset by 10), over a transparent image.

TEST(Knob, ArcAndPointerWidthsFollowTheKnobSize)
{
    struct WidthCase
    {
        int size;
        double arcWidth;
        double pointerWidth;
    };
    // The arc is 4% and the pointer 2% of the knob's size: 2.4 and 1.2 at 60 pixels, 6.4 and 3.2
    // at 160.
    for (const auto& c : {WidthCase{60, 2.4, 1.2}, WidthCase{160, 6.4, 3.2}})
    {
        SCOPED_TRACE(c.size);
        const int middle = c.size / 2;
        const int bodyEdge = 10;

        // Value 1: the arc passes the leftmost point; half its width lies outside the body.
        auto knob = makeOwned<Knob>(CRect(0, 0, c.size, c.size), nullptr, 0);
        knob->setValue(1);
        knob->setPointerColour(kTransparentCColor);
        const auto arc = drawView(*knob, c.size, c.size);
        // Averages the coverage of the 10 columns outside the body in the two rows around the
        // middle, then doubles it, since only the outer half of the arc lies outside.
        const double outerHalf = (arc.rowCoverage(middle - 1, 0, bodyEdge) + arc.rowCoverage(middle, 0, bodyEdge)) / 2;
        EXPECT_NEAR(2 * outerHalf, c.arcWidth, 0.1);

        // Value 0.5: the pointer stands straight up and reaches one pixel beyond the body.
        knob->setValue(0.5f);
        knob->setPointerColour(kWhiteCColor);
        knob->setArcColour(kTransparentCColor);
        const auto pointer = drawView(*knob, c.size, c.size);
        // Row 9, just outside the body, crosses the pointer, so its total coverage is the
        // pointer's width, centred on the middle column.
        EXPECT_NEAR(pointer.rowCoverage(bodyEdge - 1, 0, c.size), c.pointerWidth, 0.05);
        EXPECT_NEAR(pointer.region(0, bodyEdge - 1, c.size, bodyEdge).centreX, middle, 0.02);
        EXPECT_EQ(pointer.rowCoverage(bodyEdge - 2, 0, c.size), 0) << "it ends one pixel out";
    }
}

TEST(Knob, ArcRunsFromLowerLeftOverTheTop)
{
    auto knob = makeOwned<Knob>(kSmallKnob, nullptr, 0);
    knob->setPointerColour(kTransparentCColor);
    const int top = 9; // the row just above the body, where the arc's outer half lies

    knob->setValue(0);
    const auto empty = drawView(*knob, 60, 60);
    EXPECT_EQ(empty.region(0, 0, 60, 10).area, 0) << "value 0 draws no arc";
    EXPECT_EQ(empty.rowCoverage(kMiddleY, 0, 10), 0);

    // 0.5 ends the arc at 270 degrees: straight up, at the middle column.
    knob->setValue(0.5f);
    const auto half = drawView(*knob, 60, 60);
    // Column 29 is covered and column 30 is not, so the arc ends at x = 30, the middle.
    EXPECT_GT(half.coverage(29, top), 0.9);
    EXPECT_LT(half.coverage(30, top), 0.05);
    EXPECT_EQ(half.rowCoverage(top, 31, 60), 0);
    EXPECT_GT(half.rowCoverage(kMiddleY, 0, 10), 1) << "it passes the leftmost point";
    EXPECT_EQ(half.rowCoverage(kMiddleY, 50, 60), 0) << "and not the rightmost";

    // From 270 degrees at 0.5 to 35 degrees (395) at 1, the arc sweeps a further 125 degrees and
    // passes the rightmost point at 360.
    knob->setValue(1);
    const auto full = drawView(*knob, 60, 60);
    EXPECT_GT(full.rowCoverage(kMiddleY, 50, 60), 1);
    // It ends at 35 degrees, lower right: the lowest point (90 degrees) stays bare.
    EXPECT_LT(full.coverage(29, 50) + full.coverage(30, 50), 0.1);
    EXPECT_GT(full.coverage(29, top) + full.coverage(30, top), 1.8);
}
