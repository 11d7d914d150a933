/*
 * Checks the arrow button's drawing and mouse handling by rendering it into an image with drawView
 * and measuring pixel coverage. kDownArrow is 18 by 26 pixels, and for each direction a triangle
 * 14 wide and 6 high is drawn inside it, starting 2 pixels in from the left. The colour sampled
 * inside the triangle tells normal, pressed and hover states apart. A left press, with or without
 * modifiers, runs the action given to setAction; a release, a right press or both buttons together
 * do not.
 */
#include "editor/controls/ArrowButton.h"

#include "PixelSupport.h"

#include <gtest/gtest.h>

using namespace scorchwire;
using namespace scorchwire::gui;
using scorchwire::test::drawView;

namespace {
// The editor's preset-menu arrow.
const CRect kDownArrow(481, 42, 499, 68);
} // namespace

TEST(ArrowButton, DrawsItsTriangleInsideTheInsetRectangle)
{
    struct TriangleCase
    {
        int32_t direction;
        double centreX; // centre of mass of the triangle's corners
        double centreY;
    };
    // Down: (483, 52), (490, 58), (497, 52); left: (483, 55), (497, 52), (497, 58);
    // right: (483, 52), (497, 55), (483, 58).
    const TriangleCase cases[] = {
        {ArrowButton::kDown, 490, 54},
        {ArrowButton::kLeft, (483 + 2 * 497) / 3.0, 55},
        {ArrowButton::kRight, (2 * 483 + 497) / 3.0, 55},
    };
    // For each direction, a new button is drawn into a 520 by 80 image and the whole image is
    // measured, so nothing may be drawn outside the triangle.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.direction);
        auto arrow = makeOwned<ArrowButton>(kDownArrow);
        arrow->setDirection(c.direction);
        const auto image = drawView(*arrow, 520, 80);
        const auto shape = image.region(0, 0, 520, 80);
        // Anti-aliasing approximates the coverage of slanted edges.
        EXPECT_NEAR(shape.area, 14 * 6 / 2.0, 1.0);
        EXPECT_NEAR(shape.centreX, c.centreX, 0.15);
        EXPECT_NEAR(shape.centreY, c.centreY, 0.15);
        // Covered columns run from 483 to 496 and rows from 52 to 57, because the corner
        // coordinates 497 and 58 are the right and bottom edges rather than pixels.
        EXPECT_EQ(shape.minX, 483);
        EXPECT_EQ(shape.maxX, 496);
        EXPECT_EQ(shape.minY, 52);
        EXPECT_EQ(shape.maxY, 57);
    }
}

TEST(ArrowButton, ShowsNormalPressedAndHoverColours)
{
    auto arrow = makeOwned<ArrowButton>(kDownArrow);
    arrow->setDirection(ArrowButton::kDown);
    // Redraws on every call and samples (490, 53), one row inside the wide top edge of the down
    // triangle.
    auto colourAtCentre = [&] { return drawView(*arrow, 520, 80).pixel(490, 53); };
    CPoint where(490, 55);

    EXPECT_EQ(colourAtCentre(), CColor(100, 100, 100, 255));
    arrow->onMouseDown(where, kLButton);
    EXPECT_EQ(colourAtCentre(), CColor(176, 176, 176, 255));
    arrow->onMouseEntered(where, kLButton);
    EXPECT_EQ(colourAtCentre(), CColor(150, 150, 150, 255)) << "hover wins over pressed";
    arrow->onMouseUp(where, 0);
    arrow->onMouseExited(where, 0);
    EXPECT_EQ(colourAtCentre(), CColor(100, 100, 100, 255));
    arrow->onMouseDown(where, kRButton);
    EXPECT_EQ(colourAtCentre(), CColor(100, 100, 100, 255)) << "only the left button presses";
}

TEST(ArrowButton, RunsItsActionOnALeftPress)
{
    int runs = 0;
    auto arrow = makeOwned<ArrowButton>(kDownArrow);
    CPoint where(490, 55);
    // The press is reported handled even with no action set, and later for the right button too.
    EXPECT_EQ(arrow->onMouseDown(where, kLButton), kMouseEventHandled) << "no action: nothing to run";
    arrow->setAction([&] { ++runs; });
    arrow->onMouseDown(where, kLButton | kShift);
    EXPECT_EQ(runs, 1) << "modifiers do not matter";
    arrow->onMouseUp(where, kLButton);
    EXPECT_EQ(runs, 1) << "not on the release";
    EXPECT_EQ(arrow->onMouseDown(where, kRButton), kMouseEventHandled);
    // With both buttons down the press is not a left press, so nothing runs.
    arrow->onMouseDown(where, kLButton | kRButton);
    EXPECT_EQ(runs, 1);
}
