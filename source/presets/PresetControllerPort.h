#pragma once

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstmessage.h"

namespace scorchwire {

// What the preset code needs of the edit controller: its two state entry points and its message
// connection to the processor. The processor answers requests synchronously, inside
// sendMessage; the answers come back to the PresetManager through the controller's editor link.
class PresetControllerPort {
public:
    virtual ~PresetControllerPort() = default;

    virtual Steinberg::tresult setComponentState(Steinberg::IBStream* stream) = 0;
    virtual Steinberg::tresult setControllerState(Steinberg::IBStream* stream) = 0;
    // A new message with one reference for the caller, or null.
    virtual Steinberg::Vst::IMessage* allocateMessage() = 0;
    virtual Steinberg::tresult sendMessage(Steinberg::Vst::IMessage* message) = 0;
    // Tells the host that the state it saves has changed without a parameter edit (a preset
    // loaded, a rename), so that it offers to save the project. Without a host, nothing.
    virtual void setDirty() {}
};

} // namespace scorchwire
