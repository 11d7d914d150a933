/*
 * Tests CControl's mapping between plain and normalised values, and how nested edit gestures reach
 * the listener and the editor. Recorder plays both roles and appends every call to one string, so
 * a single comparison checks both which calls happened and their order.
 */
#include "RenderSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace scorchwire::gui;
using namespace scorchwire::gui::test;

namespace {
class Recorder : public IControlListener, public VSTGUIEditorInterface
{
public:
    void valueChanged(CControl* control) override { log += "v" + std::to_string(control->getTag()); }
    void controlBeginEdit(CControl*) override { log += "B"; }
    void controlEndEdit(CControl*) override { log += "E"; }
    void beginEdit(int32_t index) override { log += "[" + std::to_string(index); }
    void endEdit(int32_t index) override { log += std::to_string(index) + "]"; }
    std::string log;
};
} // namespace

TEST(CControlTest, ValueRangeDefaultAndNormalisedValue)
{
    auto control = makeOwned<CControl>(CRect(0, 0, 10, 10), nullptr, 5);
    EXPECT_EQ(control->getDefaultValue(), 0.5f);
    EXPECT_EQ(control->getTag(), 5);
    control->setValueNormalized(0.25f);
    EXPECT_FLOAT_EQ(control->getValue(), 0.25f);
    control->setMin(-1);
    control->setMax(3);
    control->setValueNormalized(0.25f);
    // With the range −1 … 3, normalised 0.25 maps to −1 + 0.25 × 4 = 0.
    EXPECT_FLOAT_EQ(control->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(control->getValueNormalized(), 0.25f);
    // A normalised value above 1 clamps to the maximum, and NaN leaves the value as it was.
    control->setValueNormalized(7);
    EXPECT_FLOAT_EQ(control->getValue(), 3.0f);
    control->setValueNormalized(std::nanf(""));
    EXPECT_FLOAT_EQ(control->getValue(), 3.0f);
}

TEST(CControlTest, EditGesturesReachListenerAndEditorOnce)
{
    Recorder recorder;
    CFrame* frame = makeFrame(100, 100, &recorder);
    auto* control = new CControl(CRect(0, 0, 10, 10), &recorder, 7);
    frame->addView(control);
    // Nested gestures: only the outer pair reaches the listener (B, E) and the editor ([7, 7]),
    // with the listener called first on begin and last on end. The extra endEdit after editing has
    // stopped adds nothing.
    control->beginEdit();
    control->beginEdit();
    EXPECT_TRUE(control->isEditing());
    control->valueChanged();
    control->endEdit();
    EXPECT_TRUE(control->isEditing());
    control->endEdit();
    EXPECT_FALSE(control->isEditing());
    control->endEdit();
    EXPECT_EQ(recorder.log, "B[7v77]E");
    frame->close();
}
