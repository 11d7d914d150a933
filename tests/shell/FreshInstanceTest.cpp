#include "BundleFixture.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

using namespace shelltest;

// A host shows a fresh instance's parameters at the controller's defaults, resets to them, and
// starts automation lanes there; the processor must sound at exactly those values, and loading
// the fresh processor's state must change none of them (else every new session changes on its
// first reload).
TEST(FreshInstance, ControllerDefaultsAreTheValuesOfAFreshProcessor)
{
    LoneProcessor processor;
    const std::vector<uint8_t> freshState = processor.state();

    IEditController* controller = nullptr;
    TUID cid;
    FUID fuid;
    fuid.fromString(kControllerCid);
    fuid.toTUID(cid);
    ASSERT_EQ(bundle().factory()->createInstance(cid, IEditController::iid,
                                                 reinterpret_cast<void**>(&controller)),
              kResultOk);
    ASSERT_EQ(controller->initialize(static_cast<IHostApplication*>(&processor.context)), kResultOk);

    std::vector<double> before(17);
    for (int32 i = 0; i < controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
        before[info.id] = controller->getParamNormalized(info.id);
        EXPECT_EQ(before[info.id], info.defaultNormalizedValue) << "parameter " << info.id;
        EXPECT_EQ(info.defaultNormalizedValue, stateValue(freshState, static_cast<int>(info.id)))
            << "parameter " << info.id;
    }

    MemoryStream stream(const_cast<uint8_t*>(freshState.data()), static_cast<TSize>(freshState.size()));
    ASSERT_EQ(controller->setComponentState(&stream), kResultOk);
    for (int id = 0; id < 17; ++id)
        EXPECT_EQ(controller->getParamNormalized(static_cast<ParamID>(id)), before[id]) << "parameter " << id;

    controller->terminate();
    controller->release();
}
