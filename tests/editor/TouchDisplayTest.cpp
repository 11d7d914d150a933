/*
 * Checks how a TouchDisplay paints its text: in the font colour, starting a few pixels inside the
 * left edge of its rectangle and centred on its height, and with no ink at all once the text is
 * hidden or empty.
 */
#include "editor/controls/TouchDisplay.h"

#include "PixelSupport.h"

#include <gtest/gtest.h>

using namespace scorchwire;
using namespace scorchwire::gui;
using scorchwire::test::drawView;

TEST(TouchDisplay, DrawsItsTextLeftAlignedAndVerticallyCentred)
{
    // The editor's preset name display.
    auto display = makeOwned<TouchDisplay>(CRect(326, 38, 484, 73), nullptr);
    display->setText("Init");
    display->setFontColour(CColor(172, 174, 176, 255));
    const auto text = drawView(*display, 500, 80);
    const auto ink = text.region(0, 0, 500, 80, 0.5);
    ASSERT_GT(ink.area, 10);
    EXPECT_GE(ink.minX, 326);
    EXPECT_LE(ink.minX, 330);
    EXPECT_LT(ink.maxX, 380) << "a short text stays at the left";
    // The view spans y 38 to 73, so its middle is 55.5; the centre of the ink may sit up to 3
    // pixels either side of it.
    EXPECT_NEAR(ink.centreY, (38 + 73) / 2.0, 3);
    EXPECT_EQ(text.pixel(ink.minX + 1, static_cast<int>(ink.centreY)).red, 172);

    display->setTextHidden(true);
    EXPECT_EQ(drawView(*display, 500, 80).region(0, 0, 500, 80).area, 0);
    display->setTextHidden(false);
    display->setText("");
    EXPECT_EQ(drawView(*display, 500, 80).region(0, 0, 500, 80).area, 0);
}
