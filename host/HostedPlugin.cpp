/*
 * Loads one audio effect from a plug-in factory and drives it as a host does. create() picks and
 * initialises the component, then finds or creates its edit controller, connects the two and
 * copies the component's state into the controller. activate() sets up the buses and starts
 * processing, and process() runs blocks while advancing a 120 bpm transport. destroy() undoes all
 * of this; create() and the destructor both call it. process() depends on the channel counts, rate
 * and mode that activate() stores.
 */
#include "HostedPlugin.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstring>

namespace scorchwire::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

std::vector<uint8_t> streamBytes(MemoryStream& stream)
{
    const auto* data = reinterpret_cast<const uint8_t*>(stream.getData());
    return std::vector<uint8_t>(data, data + stream.getSize());
}

} // namespace

HostedPlugin::HostedPlugin(HostContext& context) : context(context)
{
}

HostedPlugin::~HostedPlugin()
{
    destroy();
}

bool HostedPlugin::create(IPluginFactory* factory, std::string& error, const TUID classId)
{
    // Calling destroy() first lets an object be created again after an earlier plug-in.
    destroy();
    if (!factory) {
        error = "no factory";
        return false;
    }
    // The factory keeps the context; destroy() withdraws it, since it does not outlive this object.
    if (auto* factory3 = queryTo<IPluginFactory3>(factory)) {
        factory3->setHostContext(static_cast<IHostApplication*>(&context));
        contextFactory = factory3;
    }

    TUID cid{};
    bool found = false;
    // A given class id is used as is. Otherwise the first class in the audio effect category is
    // chosen.
    if (classId) {
        std::memcpy(cid, classId, sizeof(TUID));
        found = true;
    } else {
        const int32 count = factory->countClasses();
        for (int32 i = 0; i < count && !found; ++i) {
            PClassInfo info;
            if (factory->getClassInfo(i, &info) == kResultOk
                && std::strcmp(info.category, kVstAudioEffectClass) == 0) {
                std::memcpy(cid, info.cid, sizeof(TUID));
                found = true;
            }
        }
    }
    if (!found) {
        error = "the module has no audio effect class";
        return false;
    }
    if (factory->createInstance(cid, IComponent::iid, reinterpret_cast<void**>(&componentPtr))
            != kResultOk
        || !componentPtr) {
        componentPtr = nullptr;
        error = "the audio effect class cannot be created";
        return false;
    }
    // If initialisation fails, the component is released without terminate.
    if (componentPtr->initialize(static_cast<IHostApplication*>(&context)) != kResultOk) {
        componentPtr->release();
        componentPtr = nullptr;
        error = "the audio effect does not initialise";
        return false;
    }
    processorPtr = queryTo<IAudioProcessor>(componentPtr);
    if (!processorPtr) {
        destroy();
        error = "the audio effect has no audio processor";
        return false;
    }

    controllerPtr = queryTo<IEditController>(componentPtr);
    // A component that is also its own controller is marked single. It is neither connected nor
    // terminated as a separate controller.
    singleComponent = controllerPtr != nullptr;
    if (!controllerPtr) {
        TUID controllerId;
        if (componentPtr->getControllerClassId(controllerId) == kResultOk
            && factory->createInstance(controllerId, IEditController::iid,
                                       reinterpret_cast<void**>(&controllerPtr)) == kResultOk
            && controllerPtr) {
            // If the separate controller fails to initialise, it is dropped, but create() still
            // succeeds with no controller.
            if (controllerPtr->initialize(static_cast<IHostApplication*>(&context)) != kResultOk) {
                controllerPtr->release();
                controllerPtr = nullptr;
            }
        } else {
            controllerPtr = nullptr;
        }
    }
    if (controllerPtr) {
        controllerPtr->setComponentHandler(&componentHandler);
        connect();
        MemoryStream state;
        if (componentPtr->getState(&state) == kResultOk) {
            // The state stream is rewound so the controller reads the component's state from its
            // first byte.
            state.seek(0, IBStream::kIBSeekSet, nullptr);
            controllerPtr->setComponentState(&state);
        }
    }
    return true;
}

bool HostedPlugin::connect()
{
    // A single-component plug-in needs no connection points and always reports success.
    if (singleComponent)
        return true;
    componentConnection = queryTo<IConnectionPoint>(componentPtr);
    controllerConnection = queryTo<IConnectionPoint>(controllerPtr);
    if (!componentConnection || !controllerConnection)
        return false;
    componentConnection->connect(controllerConnection);
    controllerConnection->connect(componentConnection);
    return true;
}

void HostedPlugin::disconnect()
{
    if (componentConnection && controllerConnection) {
        componentConnection->disconnect(controllerConnection);
        controllerConnection->disconnect(componentConnection);
    }
    if (componentConnection)
        componentConnection->release();
    if (controllerConnection)
        controllerConnection->release();
    // Both pointers are cleared, so a second call does nothing.
    componentConnection = controllerConnection = nullptr;
}

void HostedPlugin::destroy()
{
    // Teardown runs in reverse order: stop processing, disconnect, then clear the controller's
    // handler before terminating and releasing it, and the component last. The factory's host
    // context is withdrawn at the end.
    deactivate();
    disconnect();
    if (controllerPtr) {
        controllerPtr->setComponentHandler(nullptr);
        if (!singleComponent)
            controllerPtr->terminate();
        controllerPtr->release();
        controllerPtr = nullptr;
    }
    if (processorPtr) {
        processorPtr->release();
        processorPtr = nullptr;
    }
    if (componentPtr) {
        componentPtr->terminate();
        componentPtr->release();
        componentPtr = nullptr;
    }
    singleComponent = false;
    if (contextFactory) {
        contextFactory->setHostContext(nullptr);
        contextFactory->release();
        contextFactory = nullptr;
    }
}

// Returns the channel count of the first audio bus in that direction, or 0 if there is no bus or
// its info cannot be read.
int32_t HostedPlugin::busChannels(BusDirection direction)
{
    if (componentPtr->getBusCount(kAudio, direction) <= 0)
        return 0;
    BusInfo info{};
    if (componentPtr->getBusInfo(kAudio, direction, 0, info) != kResultOk)
        return 0;
    return info.channelCount;
}

bool HostedPlugin::activate(double sampleRate, int32_t maxBlock, int32_t channels,
                            int32_t processMode)
{
    if (!processorPtr)
        return false;
    deactivate();
    rate = sampleRate;
    mode = processMode;
    transport = ProcessContext{};
    // Every activation restarts the transport at zero, playing at 120 bpm in 4/4.
    transport.state = ProcessContext::kPlaying | ProcessContext::kTempoValid
                    | ProcessContext::kTimeSigValid | ProcessContext::kProjectTimeMusicValid;
    transport.sampleRate = sampleRate;
    transport.tempo = 120.0;
    transport.timeSigNumerator = 4;
    transport.timeSigDenominator = 4;
    // Asks for mono when channels is 1 and stereo otherwise. An input bus is requested only if the
    // plug-in has one.
    SpeakerArrangement arrangement = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    SpeakerArrangement in = arrangement;
    SpeakerArrangement out = arrangement;
    const int32 numIns = componentPtr->getBusCount(kAudio, kInput) > 0 ? 1 : 0;
    processorPtr->setBusArrangements(numIns ? &in : nullptr, numIns, &out, 1);
    // The counts are read back after the request, so process() uses what the plug-in actually
    // accepted.
    inChannels = busChannels(kInput);
    outChannels = busChannels(kOutput);
    if (numIns)
        componentPtr->activateBus(kAudio, kInput, 0, true);
    componentPtr->activateBus(kAudio, kOutput, 0, true);
    if (componentPtr->getBusCount(kEvent, kInput) > 0)
        componentPtr->activateBus(kEvent, kInput, 0, true);

    ProcessSetup setup{processMode, kSample32, maxBlock, sampleRate};
    if (processorPtr->setupProcessing(setup) != kResultOk)
        return false;
    // If setupProcessing or setActive fails, active stays false and deactivate() does nothing.
    if (componentPtr->setActive(true) != kResultOk)
        return false;
    processorPtr->setProcessing(true);
    active = true;
    return true;
}

void HostedPlugin::deactivate()
{
    if (!active)
        return;
    processorPtr->setProcessing(false);
    componentPtr->setActive(false);
    active = false;
}

void HostedPlugin::process(const float* const* inputs, float* const* outputs, int32_t n,
                           IParameterChanges* changes, IEventList* events)
{
    AudioBusBuffers inBus{};
    inBus.numChannels = inChannels;
    inBus.channelBuffers32 = const_cast<float**>(inputs);
    AudioBusBuffers outBus{};
    outBus.numChannels = outChannels;
    outBus.channelBuffers32 = const_cast<float**>(outputs);

    // Output changes from the previous block are dropped before each call.
    outputChanges.clear();
    ProcessData data{};
    data.processMode = mode;
    data.symbolicSampleSize = kSample32;
    data.numSamples = n;
    data.numInputs = inChannels > 0 ? 1 : 0;
    data.numOutputs = 1;
    data.inputs = inChannels > 0 ? &inBus : nullptr;
    data.outputs = &outBus;
    data.inputParameterChanges = changes;
    data.inputEvents = events;
    data.outputParameterChanges = &outputChanges;
    data.processContext = &transport;
    processorPtr->process(data);
    transport.projectTimeSamples += n;
    transport.continousTimeSamples += n;
    // Musical time advances in quarter notes: samples / rate × tempo / 60. For example, 512
    // samples at 48000 Hz and 120 bpm add about 0.0213.
    transport.projectTimeMusic += n / rate * transport.tempo / 60.0;
}

std::vector<uint8_t> HostedPlugin::componentState()
{
    MemoryStream stream;
    // A missing component and a failed getState both give an empty vector.
    if (!componentPtr || componentPtr->getState(&stream) != kResultOk)
        return {};
    return streamBytes(stream);
}

std::vector<uint8_t> HostedPlugin::controllerState()
{
    MemoryStream stream;
    if (!controllerPtr || controllerPtr->getState(&stream) != kResultOk)
        return {};
    return streamBytes(stream);
}

tresult HostedPlugin::setComponentState(const std::vector<uint8_t>& bytes)
{
    if (!componentPtr)
        return kResultFalse;
    MemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size()));
    const tresult result = componentPtr->setState(&stream);
    // The controller only receives the same bytes, rewound, after the component has accepted them.
    if (result == kResultOk && controllerPtr) {
        stream.seek(0, IBStream::kIBSeekSet, nullptr);
        controllerPtr->setComponentState(&stream);
    }
    return result;
}

tresult HostedPlugin::setControllerState(const std::vector<uint8_t>& bytes)
{
    if (!controllerPtr)
        return kResultFalse;
    MemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size()));
    return controllerPtr->setState(&stream);
}

IMessage* HostedPlugin::allocateMessage()
{
    IMessage* message = nullptr;
    TUID iid;
    std::memcpy(iid, IMessage::iid, sizeof(TUID));
    // The same IMessage id serves as both class id and interface id. The caller owns the returned
    // message, or gets nullptr.
    if (context.createInstance(iid, iid, reinterpret_cast<void**>(&message)) != kResultOk)
        return nullptr;
    return message;
}

tresult HostedPlugin::sendToProcessor(IMessage* message)
{
    // Without a component connection, including the single-component case, this returns
    // kResultFalse.
    if (!componentConnection)
        return kResultFalse;
    return componentConnection->notify(message);
}

} // namespace scorchwire::host
