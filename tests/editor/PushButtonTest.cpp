/*
 * Tests PushButton's mouse handling and drawing. The first test runs a table of button and
 * modifier combinations and checks the action's run count after press and release, along with the
 * pressed state and value. The drawing tests read pixels from drawView images: the box's idle and
 * lit alphas, the bitmaps that replace the box, and the horizontal centring of the text.
 * solidBitmap supplies button-sized bitmaps of one colour drawn through an offscreen context.
 */
#include "editor/controls/PushButton.h"

#include "PixelSupport.h"

#include <gtest/gtest.h>

using namespace scorchwire;
using namespace scorchwire::gui;
using scorchwire::test::drawView;

namespace {

const CRect kButton(10, 10, 110, 40);
const CColor kBox(92, 172, 245, 255);

SharedPointer<CBitmap> solidBitmap(const CColor& colour)
{
    // The bitmap is the button's size, 100 × 30, and the filled rectangle starts at the origin, so
    // it covers the whole bitmap.
    auto offscreen = COffscreenContext::create(kButton.getSize());
    offscreen->setFillColor(colour);
    offscreen->drawRect(CRect(CPoint(), kButton.getSize()), kDrawFilled);
    offscreen->endDraw();
    return offscreen->getBitmap();
}

} // namespace

TEST(PushButton, RunsItsActionOnTheLeftPressUnlessShiftControlOrAltIsHeld)
{
    struct PressCase
    {
        const char* name;
        int32_t buttons;
        bool runs;
        bool presses;
    };
    // The right button, alone or with the left, neither runs the action nor presses the button,
    // yet onMouseDown still reports the event as handled.
    const PressCase cases[] = {
        {"left", kLButton, true, true},
        {"left with Shift", kLButton | kShift, false, true},
        {"left with Command (kControl)", kLButton | kControl, false, true},
        {"left with Alt", kLButton | kAlt, false, true},
        {"left with Control (kApple)", kLButton | kApple, true, true},
        {"left double click", kLButton | kDoubleClick, true, true},
        {"right", kRButton, false, false},
        {"left and right", kLButton | kRButton, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int runs = 0;
        // The same action counter is reset for each case, and each case gets a fresh button.
        auto button = makeOwned<PushButton>(kButton, 3);
        button->setClickAction([&] { ++runs; });
        CPoint where(20, 20);
        EXPECT_EQ(button->onMouseDown(where, c.buttons), kMouseEventHandled);
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        EXPECT_EQ(button->isPressed(), c.presses);
        EXPECT_EQ(button->getValue(), c.presses ? 1.0f : 0.0f);
        // The release carries the same button flags as the press.
        button->onMouseUp(where, c.buttons);
        EXPECT_EQ(runs, c.runs ? 1 : 0) << "nothing more on the release";
        EXPECT_FALSE(button->isPressed());
        EXPECT_EQ(button->getValue(), 0.0f);
    }
}

TEST(PushButton, DrawsABoxThatLightsWhilePressed)
{
    auto button = makeOwned<PushButton>(kButton, 0);
    const auto idle = drawView(*button, 120, 50);
    // The centre is fill only, at alpha 64.
    EXPECT_EQ(idle.pixel(60, 25).alpha, 64);
    EXPECT_EQ(idle.pixel(10, 25).alpha, 64) << "the outermost pixels are the fill only";
    const CColor idleFrame = idle.pixel(11, 25); // alpha 112 over alpha 64
    // Source-over alpha: 112 + 64 − floor(112 × 64 / 255) = 176 − 28 = 148.
    EXPECT_EQ(idleFrame.alpha, 112 + 64 - 112 * 64 / 255);
    EXPECT_NEAR(idleFrame.blue, kBox.blue, 2);
    EXPECT_EQ(idle.pixel(12, 25).alpha, idleFrame.alpha) << "2 pixels wide";
    // Column 13 is back to fill only, so the frame covers columns 11 and 12.
    EXPECT_EQ(idle.pixel(13, 25).alpha, 64);

    CPoint where(20, 20);
    // Shift still presses the button without running its action, which is enough to light it.
    button->onMouseDown(where, kLButton | kShift);
    const auto lit = drawView(*button, 120, 50);
    // While pressed the fill rises to alpha 96 and the frame turns white, seen both on a side at
    // (11, 25) and near the corner at (12, 12).
    EXPECT_EQ(lit.pixel(60, 25).alpha, 96);
    EXPECT_EQ(lit.pixel(11, 25), kWhiteCColor);
    EXPECT_EQ(lit.pixel(12, 12), kWhiteCColor);
}

TEST(PushButton, ShowsItsBitmapsInsteadOfTheBox)
{
    auto button = makeOwned<PushButton>(kButton, 0);
    button->setBitmap(solidBitmap(kRedCColor).get());
    CPoint where(20, 20);
    EXPECT_EQ(drawView(*button, 120, 50).pixel(60, 25), kRedCColor);
    button->onMouseDown(where, kLButton);
    // Once a bitmap is set, the pressed state shows nothing at the centre until a pressed bitmap
    // is given.
    EXPECT_EQ(drawView(*button, 120, 50).pixel(60, 25).alpha, 0) << "no pressed bitmap: nothing";
    button->onMouseUp(where, kLButton);
    button->setPressedBitmap(solidBitmap(kBlueCColor).get());
    button->onMouseDown(where, kLButton);
    EXPECT_EQ(drawView(*button, 120, 50).pixel(60, 25), kBlueCColor);
    button->onMouseUp(where, 0);
    EXPECT_EQ(drawView(*button, 120, 50).pixel(60, 25), kRedCColor) << "a release with no button still restores";
}

TEST(PushButton, DrawsItsTextCentred)
{
    auto button = makeOwned<PushButton>(kButton, 0);
    // On a black bitmap, pixels with red above 128 can only belong to the white text.
    button->setBitmap(solidBitmap(kBlackCColor).get());
    button->setText("RESET");
    button->setTextColour(kWhiteCColor);
    const auto image = drawView(*button, 120, 50);
    int minX = 120, maxX = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 110; ++x)
            if (image.pixel(x, y).red > 128)
                minX = std::min(minX, x), maxX = std::max(maxX, x);
    ASSERT_LT(minX, maxX);
    // minX is a left pixel edge and maxX + 1 a right one, so their mean is the text's centre; the
    // button's centre is (10 + 110) / 2 = 60.
    EXPECT_NEAR((minX + maxX + 1) / 2.0, 60, 2);
}
