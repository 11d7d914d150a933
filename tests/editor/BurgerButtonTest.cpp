/*
 * Checks the settings button's drawing and input. Its 30 by 30 rectangle is split into seven
 * strips of 30/7 ≈ 4.29 pixels. Grey 105 bars fill the second, fourth and sixth strips, each
 * running from x 716 to 742 with rounded ends. A left press runs the action given to setAction,
 * and press or hover leave the drawing unchanged.
 */
#include "editor/controls/BurgerButton.h"

#include "PixelSupport.h"

#include <gtest/gtest.h>

using namespace scorchwire;
using namespace scorchwire::gui;
using scorchwire::test::drawView;

namespace {
// The editor's settings button.
const CRect kBurger(714, 40, 744, 70);
} // namespace

TEST(BurgerButton, DrawsThreeBarsInTheEvenStrips)
{
    auto burger = makeOwned<BurgerButton>(kBurger);
    const auto image = drawView(*burger, 760, 80);

    // Bars at y 44.3 … 48.6, 52.9 … 57.1 and 61.4 … 65.7.
    const double bars[][2] = {{40 + 30.0 / 7, 40 + 60.0 / 7}, {40 + 90.0 / 7, 40 + 120.0 / 7}, {40 + 150.0 / 7, 40 + 180.0 / 7}};
    for (const auto& bar : bars)
    {
        SCOPED_TRACE(bar[0]);
        // The measured rows reach a pixel beyond each end of the bar so that anti-aliased edge
        // rows are counted.
        const int from = static_cast<int>(bar[0]) - 1;
        const int to = static_cast<int>(bar[1]) + 2;
        // A one-pixel column at x 729, the middle, so the measured area equals the bar's height in
        // pixels.
        const auto inMiddle = image.region(729, from, 730, to);
        EXPECT_NEAR(inMiddle.area, bar[1] - bar[0], 0.05);
        EXPECT_NEAR(inMiddle.centreY, (bar[0] + bar[1]) / 2, 0.05);
        EXPECT_EQ(image.pixel(729, static_cast<int>(inMiddle.centreY)), CColor(105, 105, 105, 255));

        // Horizontally from x 716 to 742, with rounded ends.
        const int middleRow = static_cast<int>(inMiddle.centreY);
        // Coverage is 0 at columns 715 and 742 and nearly full at 716 and 741, so a bar covers the
        // 26 columns from 716 to 741.
        EXPECT_EQ(image.coverage(715, middleRow), 0);
        EXPECT_GT(image.coverage(716, middleRow), 0.8);
        EXPECT_GT(image.coverage(741, middleRow), 0.8);
        EXPECT_EQ(image.coverage(742, middleRow), 0);
        // One row into the bar at its left end, coverage stays low because the corner is rounded.
        EXPECT_LT(image.coverage(716, from + 1), 0.2) << "rounded corner";
    }
    EXPECT_EQ(image.region(714, 40, 744, 44).area, 0) << "nothing above the first bar";
    EXPECT_EQ(image.region(714, 49, 744, 52).area, 0) << "nor between the bars";
    EXPECT_EQ(image.region(714, 66, 744, 70).area, 0);
}

TEST(BurgerButton, RunsItsActionOnALeftPressAndLooksTheSameWhilePressed)
{
    int runs = 0;
    auto burger = makeOwned<BurgerButton>(kBurger);
    const auto idle = drawView(*burger, 760, 80);
    CPoint where(720, 50);
    // No action is set yet, so the press does nothing.
    burger->onMouseDown(where, kLButton);
    EXPECT_EQ(runs, 0) << "no action yet";
    burger->setAction([&] { ++runs; });
    burger->onMouseDown(where, kLButton);
    burger->onMouseEntered(where, kLButton);
    EXPECT_EQ(runs, 1);
    // Pressed and hovered, the drawing is pixel for pixel the idle one.
    EXPECT_TRUE(drawView(*burger, 760, 80) == idle);
    burger->onMouseDown(where, kRButton);
    EXPECT_EQ(runs, 1);
}
