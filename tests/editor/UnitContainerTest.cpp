/*
 * Checks that a UnitContainer fills its rectangle with the box colour inside a dark rim, rounds
 * its corners by the set radius, draws its children on top, and paints nothing outside its
 * rectangle.
 */
#include "editor/controls/UnitContainer.h"

#include "PixelSupport.h"

#include <gtest/gtest.h>

using namespace scorchwire;
using namespace scorchwire::gui;
using scorchwire::test::Pixels;

TEST(UnitContainer, DrawsARimmedRoundedBoxUnderItsChildren)
{
    // The editor's algorithm box, with a child in its right half.
    auto box = makeOwned<UnitContainer>(CRect(345, 155, 455, 175));
    box->setCornerRadius(4);
    box->setBoxColour(CColor(60, 70, 80, 255));
    // The child's rectangle is relative to the box: x 80 to 110 of a box whose left edge is 345
    // covers 425 to 455, so pixel 440 falls inside it.
    auto* child = new CViewContainer(CRect(80, 0, 110, 20));
    child->setBackgroundColor(kRedCColor);
    box->addView(child);
    const Pixels image(500, 200, [&](CDrawContext* context) { box->draw(context); });

    EXPECT_EQ(image.pixel(400, 165), CColor(60, 70, 80, 255));
    EXPECT_EQ(image.pixel(400, 155), CColor(25, 25, 25, 255)) << "the rim outside the inset of 1.5";
    EXPECT_EQ(image.pixel(345, 165), CColor(25, 25, 25, 255));
    EXPECT_LT(image.coverage(345, 155), 0.5) << "rounded corner";
    EXPECT_EQ(image.pixel(440, 165), kRedCColor) << "children above the box";
    EXPECT_EQ(image.region(0, 0, 500, 155).area + image.region(0, 175, 500, 200).area, 0);

    box->setCornerRadius(0);
    const Pixels square(500, 200, [&](CDrawContext* context) { box->draw(context); });
    EXPECT_EQ(square.pixel(345, 155), CColor(25, 25, 25, 255));
}
