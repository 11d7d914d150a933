/*
 * Checks that a ParameterListener attached to the controller forwards each real parameter change
 * to its editor target, ignores other notices, and forwards nothing once detached or when it has
 * no target.
 */
#include "ControllerTestSupport.h"

#include "controller/ParameterListener.h"
#include "model/ParameterTable.h"

namespace scorchwire {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

class ParameterListenerTest : public testing::ControllerTest {};

TEST_F(ParameterListenerTest, ForwardsChangesWhileAttached)
{
    testing::FakeEditor editor;
    auto listener = owned(new ParameterListener);
    listener->setTarget(&editor);
    listener->attach(*controller);

    controller->setParamNormalized(kDistoParam1, 0.3);
    // Both a processing parameter and the settings tab reach the editor.
    controller->setParamNormalized(kSettingsTab, 1.0);
    controller->setParamNormalized(kDistoParam1, 0.3); // unchanged: no update
    const std::vector<std::pair<int32_t, double>> expected = {{kDistoParam1, 0.3}, {kSettingsTab, 1.0}};
    EXPECT_EQ(editor.controlUpdates, expected);

    // A kWillChange notice and a change from a null sender must both be ignored: the recorded list
    // stays as it was.
    listener->update(controller->getParameterObject(kCutoff), IDependent::kWillChange);
    listener->update(nullptr, IDependent::kChanged);
    EXPECT_EQ(editor.controlUpdates, expected);

    listener->detach(*controller);
    // After detach the listener no longer hears the controller, so this change is not recorded.
    controller->setParamNormalized(kDistoParam1, 0.9);
    EXPECT_EQ(editor.controlUpdates, expected);
}

TEST_F(ParameterListenerTest, WithoutTargetNothingIsForwarded)
{
    auto listener = owned(new ParameterListener);
    listener->attach(*controller);
    // With no target the change is dropped without a crash, and the target stays null.
    controller->setParamNormalized(kCutoff, 0.1);
    listener->detach(*controller);
    EXPECT_EQ(listener->getTarget(), nullptr);
}

} // namespace
} // namespace scorchwire
