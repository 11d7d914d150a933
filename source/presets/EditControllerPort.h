#pragma once

#include "presets/PresetControllerPort.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

namespace scorchwire {

// The port over the plug-in's own edit controller, as the editor uses it.
class EditControllerPort : public PresetControllerPort {
public:
    explicit EditControllerPort(Steinberg::Vst::EditController& controller) : controller(controller) {}

    Steinberg::tresult setComponentState(Steinberg::IBStream* stream) override;
    Steinberg::tresult setControllerState(Steinberg::IBStream* stream) override;
    Steinberg::Vst::IMessage* allocateMessage() override;
    Steinberg::tresult sendMessage(Steinberg::Vst::IMessage* message) override;
    void setDirty() override;

private:
    Steinberg::Vst::EditController& controller;
};

} // namespace scorchwire
