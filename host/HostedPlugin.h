#pragma once

#include "ComponentHandler.h"
#include "EventList.h"
#include "HostContext.h"
#include "ParameterChanges.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scorchwire::host {

// The object's Interface with a reference the caller releases, or null when it has none.
template <typename Interface>
Interface* queryTo(Steinberg::FUnknown* object)
{
    Interface* result = nullptr;
    if (object
        && object->queryInterface(Interface::iid, reinterpret_cast<void**>(&result)) != Steinberg::kResultOk)
        result = nullptr;
    return result;
}

// One plug-in instance as a host drives it: component and controller created from the factory,
// initialised with the host context, connected to each other, the component's state handed to
// the controller; then set up, activated and processed block by block.
class HostedPlugin {
public:
    HostedPlugin(HostContext& context);
    ~HostedPlugin();
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    // Creates the first audio effect class of the factory (or the class with the given ID).
    bool create(Steinberg::IPluginFactory* factory, std::string& error,
                const Steinberg::TUID classId = nullptr);
    void destroy();

    // Asks for the layout (1 or 2 channels in and out), then sets up and activates processing.
    // The plug-in's own layout is kept when it refuses; see inputChannels()/outputChannels().
    bool activate(double sampleRate, int32_t maxBlock, int32_t channels,
                  int32_t processMode = Steinberg::Vst::kRealtime);
    void deactivate();

    // One block: n samples from/to buffers with inputChannels()/outputChannels() channels.
    void process(const float* const* inputs, float* const* outputs, int32_t n,
                 Steinberg::Vst::IParameterChanges* changes = nullptr,
                 Steinberg::Vst::IEventList* events = nullptr);

    int32_t inputChannels() const { return inChannels; }
    int32_t outputChannels() const { return outChannels; }
    bool isActive() const { return active; }

    std::vector<uint8_t> componentState();
    std::vector<uint8_t> controllerState();
    Steinberg::tresult setComponentState(const std::vector<uint8_t>& bytes);
    Steinberg::tresult setControllerState(const std::vector<uint8_t>& bytes);

    Steinberg::Vst::IComponent* component() const { return componentPtr; }
    Steinberg::Vst::IAudioProcessor* processor() const { return processorPtr; }
    Steinberg::Vst::IEditController* controller() const { return controllerPtr; }
    ComponentHandler& handler() { return componentHandler; }
    HostContext& hostContext() { return context; }

    // Sends a message from the controller's side to the processor, as the editor does.
    Steinberg::tresult sendToProcessor(Steinberg::Vst::IMessage* message);
    Steinberg::Vst::IMessage* allocateMessage();

private:
    bool connect();
    void disconnect();
    int32_t busChannels(Steinberg::Vst::BusDirection direction);

    HostContext& context;
    ComponentHandler componentHandler;
    Steinberg::Vst::IComponent* componentPtr = nullptr;
    Steinberg::Vst::IAudioProcessor* processorPtr = nullptr;
    Steinberg::Vst::IEditController* controllerPtr = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
    // The factory that was handed this instance's host context, until destroy() takes it back.
    Steinberg::IPluginFactory3* contextFactory = nullptr;
    bool singleComponent = false;
    bool active = false;
    int32_t inChannels = 0;
    int32_t outChannels = 0;
    double rate = 44100.0;
    int32_t mode = Steinberg::Vst::kRealtime;
    // What a host hands every block besides the audio: a transport and a place for the plug-in's
    // own parameter output.
    Steinberg::Vst::ProcessContext transport{};
    ParameterChanges outputChanges;
};

} // namespace scorchwire::host
