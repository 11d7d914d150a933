/*
 * Tests the colour chooser inside a real frame. A recording delegate collects every reported
 * colour and counts each begin and end of an edit. The fixture clicks a channel's slider at a
 * chosen position along its track, or types into the hex field. Every test starts from the colour
 * (190, 150, 30, 255).
 */
#include "RenderSupport.h"
#include "viewkit/ColorChannelSlider.h"

#include <gtest/gtest.h>

using namespace scorchwire::gui;
using namespace scorchwire::gui::test;

namespace {
class Delegate : public IColorChooserDelegate
{
public:
    void colorChanged(CColorChooser*, const CColor& color) override { colors.push_back(color); }
    void onBeginColorChange(CColorChooser*) override { ++begins; }
    void onEndColorChange(CColorChooser*) override { ++ends; }
    std::vector<CColor> colors;
    int begins = 0, ends = 0;
};

struct ChooserFixture : ::testing::Test
{
    void SetUp() override
    {
        frame = makeFrame(800, 494);
        // The delegate is a fixture member, so it outlives the chooser until after TearDown closes
        // the frame.
        chooser = new CColorChooser(&delegate, CColor(190, 150, 30, 255));
        chooser->setViewSize(CRect(300, 180, 600, 360));
        frame->addView(chooser);
    }
    void TearDown() override { frame->close(); }
    /** Drags the slider of a channel to a position 0 … 1 along its track. */
    void dragTo(CColorChooser::Channel channel, double position)
    {
        const CRect r = chooser->getSlider(channel)->getFrameRect();
        // Inset 2 pixels at each end of the track: position 0 lands at left + 2, and 0.5 on a
        // 100-wide track at left + 2 + 48 = left + 50.
        const CPoint where(r.left + 2 + position * (r.getWidth() - 4), r.getCenter().y);
        // A press and a release at the same point make one click and one edit gesture.
        frame->platformOnMouseDown(where, kLButton);
        frame->platformOnMouseUp(where, kLButton);
    }

    Delegate delegate;
    CFrame* frame = nullptr;
    CColorChooser* chooser = nullptr;
};
} // namespace

TEST_F(ChooserFixture, ShowsTheInitialColourOnEverySlider)
{
    EXPECT_NEAR(chooser->getSlider(CColorChooser::kRed)->getValue(), 190 / 255.0, 1e-6);
    // For (190, 150, 30) the range is 160 and hue = 60 × (150 − 30) / 160 = 45°, shown as 45/360
    // of the slider.
    EXPECT_NEAR(chooser->getSlider(CColorChooser::kHue)->getValue(), 45 / 360.0, 1e-6);
    EXPECT_EQ(chooser->getHexField()->getText(), "#be961eff");
    EXPECT_TRUE(chooser->getSlider(CColorChooser::kAlpha)->getFrameRect().rectOverlap(CRect(300, 180, 600, 360)));
}

TEST_F(ChooserFixture, RgbaSlidersChangeOneChannel)
{
    dragTo(CColorChooser::kRed, 0);
    dragTo(CColorChooser::kAlpha, 1);
    dragTo(CColorChooser::kGreen, 1);
    // Three clicks but only two colours: alpha is already 255, so moving it to 1 reports no
    // colour, though it still begins and ends an edit.
    ASSERT_EQ(delegate.colors.size(), 2u);
    EXPECT_EQ(delegate.colors.back(), CColor(0, 255, 30, 255));
    EXPECT_EQ(delegate.begins, 3);
    EXPECT_EQ(delegate.ends, 3);
    EXPECT_EQ(chooser->getHexField()->getText(), "#00ff1eff");
}

TEST_F(ChooserFixture, HsvSlidersKeepHueThroughGrey)
{
    chooser->setColor(CColor(255, 0, 0, 255));
    dragTo(CColorChooser::kSaturation, 0);
    // Saturation 0 on full-value red gives white.
    EXPECT_EQ(delegate.colors.back(), CColor(255, 255, 255, 255));
    dragTo(CColorChooser::kHue, 0.5);
    // The hue set while grey (0.5, that is 180°) must survive, so full saturation gives cyan
    // rather than red.
    dragTo(CColorChooser::kSaturation, 1);
    EXPECT_EQ(delegate.colors.back(), CColor(0, 255, 255, 255));
}

TEST_F(ChooserFixture, HexFieldTakesAColourAndRefusesGarbage)
{
    CTextEdit* hex = chooser->getHexField();
    // The text is taken when focus leaves the field, hence focus is set before each setText and
    // cleared after it.
    frame->setFocusView(hex);
    hex->setText("#0080ffff");
    frame->setFocusView(nullptr);
    ASSERT_EQ(delegate.colors.size(), 1u);
    EXPECT_EQ(delegate.colors[0], CColor(0, 128, 255, 255));
    EXPECT_NEAR(chooser->getSlider(CColorChooser::kBlue)->getValue(), 1.0, 1e-6);
    frame->setFocusView(hex);
    hex->setText("orange");
    frame->setFocusView(nullptr);
    // Unparseable text reports no colour, and the field falls back to the last valid value.
    EXPECT_EQ(delegate.colors.size(), 1u);
    EXPECT_EQ(hex->getText(), "#0080ffff");
}
