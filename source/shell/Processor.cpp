#include "shell/Processor.h"

#include "engine/DistortionEngine.h"
#include "dsp/DenormalGuard.h"
#include "model/MessageKeys.h"
#include "shell/PluginIds.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <bitset>
#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {

constexpr uint32 kTimerPeriodMs = 10;

int32 speakerCount(SpeakerArrangement arr)
{
    return static_cast<int32>(std::bitset<64>(arr).count());
}

} // namespace

Scorchwire::Scorchwire()
{
    setControllerClass(::scorchwire::kControllerUID);
    engine = new ::scorchwire::DistortionEngine;
    timer = Timer::create(this, kTimerPeriodMs);
    askHost = true;
}

Scorchwire::~Scorchwire()
{
    if (timer) {
        timer->stop();
        timer->release();
    }
    delete engine;
}

void Scorchwire::addStereoBuses()
{
    addAudioInput(STR16("Stereo In"), SpeakerArr::kStereo);
    addAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo);
}

tresult PLUGIN_API Scorchwire::initialize(FUnknown* context)
{
    const tresult result = AudioEffect::initialize(context);
    if (result != kResultOk)
        return result;
    addStereoBuses();
    addEventInput(STR16("MIDI In"), 16);
    addEventOutput(STR16("MIDI Out ZuruveRiz"), 16);
    if (context) {
        runLoopContext = context;
        runLoopContext->addRef();
        TickService::instance().addRunLoopFrom(context, RunLoopSource::HostContext);
    }
    return kResultOk;
}

tresult PLUGIN_API Scorchwire::terminate()
{
    if (runLoopContext) {
        TickService::instance().removeRunLoopFrom(runLoopContext);
        runLoopContext->release();
        runLoopContext = nullptr;
    }
    return AudioEffect::terminate();
}

tresult PLUGIN_API Scorchwire::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                  SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns != 1 || numOuts != 1 || !inputs || !outputs)
        return kResultFalse;

    if (speakerCount(inputs[0]) == 1 && speakerCount(outputs[0]) == 1) {
        AudioBus* input = getAudioInput(0);
        if (!input)
            return kResultFalse;
        if (input->getArrangement() == inputs[0])
            return kResultOk;
        removeAudioBusses();
        addAudioInput(STR16("Mono In"), inputs[0]);
        addAudioOutput(STR16("Mono Out"), inputs[0]);
        return kResultOk;
    }

    AudioBus* input = getAudioInput(0);
    if (!input)
        return kResultFalse;
    if (speakerCount(inputs[0]) == 2 && speakerCount(outputs[0]) == 2) {
        removeAudioBusses();
        addAudioInput(STR16("Stereo In"), inputs[0]);
        addAudioOutput(STR16("Stereo Out"), outputs[0]);
        return kResultOk;
    }

    if (input->getArrangement() != SpeakerArr::kStereo) {
        removeAudioBusses();
        addStereoBuses();
    }
    return kResultFalse;
}

tresult PLUGIN_API Scorchwire::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API Scorchwire::getProcessContextRequirements()
{
    using R = IProcessContextRequirements;
    return R::kNeedSystemTime | R::kNeedContinousTimeSamples | R::kNeedProjectTimeMusic
         | R::kNeedBarPositionMusic | R::kNeedCycleMusic | R::kNeedSamplesToNextClock
         | R::kNeedTempo | R::kNeedTimeSignature | R::kNeedChord | R::kNeedFrameRate
         | R::kNeedTransportState;
}

tresult PLUGIN_API Scorchwire::setActive(TBool state)
{
    if (state)
        engine->prepare(processSetup.maxSamplesPerBlock, processSetup.sampleRate);
    return AudioEffect::setActive(state);
}

void Scorchwire::copyBypassed(ProcessData& data)
{
    AudioBusBuffers& out = data.outputs[0];
    const AudioBusBuffers* in = data.numInputs > 0 ? &data.inputs[0] : nullptr;
    if (!out.channelBuffers32)
        return;
    const int32 inChannels = in && in->channelBuffers32 ? in->numChannels : 0;
    const size_t bytes = static_cast<size_t>(data.numSamples)
                       * (processSetup.symbolicSampleSize == kSample64 ? 8 : 4);
    for (int32 c = 0; c < out.numChannels; ++c) {
        void* dest = out.channelBuffers32[c];
        const void* src = nullptr;
        if (inChannels >= out.numChannels)
            src = in->channelBuffers32[c];
        else if (inChannels >= 1)
            src = in->channelBuffers32[0];
        if (dest && src && dest != src)
            std::memmove(dest, src, bytes);
    }
}

tresult PLUGIN_API Scorchwire::process(ProcessData& data)
{
    ::scorchwire::DenormalGuard denormalGuard;

    if (IParameterChanges* changes = data.inputParameterChanges) {
        const int32 queues = changes->getParameterCount();
        for (int32 i = 0; i < queues; ++i) {
            IParamValueQueue* queue = changes->getParameterData(i);
            if (!queue)
                continue;
            const int32 points = queue->getPointCount();
            if (points <= 0)
                continue;
            int32 offset = 0;
            ParamValue value = 0;
            if (queue->getPoint(points - 1, offset, value) == kResultTrue)
                engine->setParameter(static_cast<int32>(queue->getParameterId()), value);
        }
    }

    if (IEventList* events = data.inputEvents) {
        const int32 count = events->getEventCount();
        for (int32 i = 0; i < count; ++i) {
            Event e{};
            if (events->getEvent(i, e) != kResultTrue)
                continue;
            if (e.type == Event::kNoteOnEvent)
                engine->pushNote(1, e.noteOn.pitch, static_cast<int32>(e.noteOn.velocity * 127.0f),
                                 e.sampleOffset);
            else if (e.type == Event::kNoteOffEvent)
                engine->pushNote(2, e.noteOff.pitch,
                                 static_cast<int32>(e.noteOff.velocity * 127.0f), e.sampleOffset);
        }
        engine->endNoteIntake();
    }

    if (data.numOutputs == 0 || !data.outputs)
        return kResultOk;
    AudioBusBuffers& out = data.outputs[0];
    const AudioBusBuffers* in = data.numInputs > 0 && data.inputs ? &data.inputs[0] : nullptr;
    engine->setChannelCounts(in ? in->numChannels : 0, out.numChannels);
    out.silenceFlags = 0;

    // Hosts send empty blocks and blocks without buffers to deliver parameter changes only.
    if (data.numSamples <= 0 || !out.channelBuffers32 || out.numChannels <= 0)
        return kResultOk;

    if (engine->getParameter(::scorchwire::kBypass) >= 0.5) {
        copyBypassed(data);
        return kResultOk;
    }
    if (data.symbolicSampleSize != kSample32)
        return kResultOk;

    float* outputs[2] = {out.channelBuffers32[0],
                         out.numChannels > 1 ? out.channelBuffers32[1] : out.channelBuffers32[0]};
    if (!outputs[0] || !outputs[1])
        return kResultOk;
    const float* inputs[2] = {nullptr, nullptr};
    if (in && in->channelBuffers32 && in->numChannels > 0 && in->channelBuffers32[0]) {
        inputs[0] = in->channelBuffers32[0];
        inputs[1] = in->numChannels > 1 && in->channelBuffers32[1] ? in->channelBuffers32[1]
                                                                     : inputs[0];
    } else {
        // No input bus: the chain runs on silence so that tails still ring out.
        for (int32 c = 0; c < std::min<int32>(out.numChannels, 2); ++c)
            std::fill(outputs[c], outputs[c] + data.numSamples, 0.0f);
        engine->setChannelCounts(out.numChannels, out.numChannels);
        inputs[0] = outputs[0];
        inputs[1] = outputs[1];
    }
    engine->processBlock(inputs, outputs, data.numSamples);
    return kResultOk;
}

tresult Scorchwire::applyStateBytes(const void* bytes, int64 size)
{
    MemoryStream stream(const_cast<void*>(bytes), static_cast<TSize>(size));
    return setState(&stream);
}

tresult PLUGIN_API Scorchwire::setState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    int64 size = 0;
    if (state->seek(0, IBStream::kIBSeekEnd, &size) != kResultOk)
        return kResultFalse;
    if (state->tell(&size) != kResultOk || size <= 0)
        return kResultFalse;
    if (state->seek(0, IBStream::kIBSeekSet, nullptr) != kResultOk)
        return kResultFalse;
    // Only the first kMaxStateBytes can matter to the loader: read no more than that, so that a
    // huge stream costs neither memory nor time.
    uint8 bytes[::scorchwire::DistortionEngine::kMaxStateBytes];
    const int32 wanted = static_cast<int32>(
        std::min<int64>(size, static_cast<int64>(sizeof(bytes))));
    int32 got = 0;
    if (state->read(bytes, wanted, &got) != kResultOk)
        got = 0;
    got = std::max<int32>(0, std::min(got, wanted));
    engine->loadState(bytes, got);
    return kResultOk;
}

tresult PLUGIN_API Scorchwire::getState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    uint8 bytes[::scorchwire::DistortionEngine::kMaxStateBytes];
    const int32 size = engine->saveState(bytes);
    int32 written = 0;
    return state->write(bytes, size, &written);
}

void Scorchwire::sendBinary(const char* key, const void* bytes, uint32 size)
{
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        return;
    message->setMessageID(::scorchwire::msg::kBinaryMessage);
    message->getAttributes()->setBinary(key, bytes, size);
    sendMessage(message);
}

void Scorchwire::sendInt(const char* key, int64 value)
{
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        return;
    message->setMessageID(::scorchwire::msg::kIntMessage);
    message->getAttributes()->setInt(key, value);
    sendMessage(message);
}

void Scorchwire::sendPresetName()
{
    const std::string& name = engine->presetName();
    if (!name.empty())
        sendBinary(::scorchwire::msg::kSendPresetName, name.data(),
                   static_cast<uint32>(name.size()));
}

tresult Scorchwire::handleBinaryMessage(IMessage* message, bool& handled)
{
    namespace m = ::scorchwire::msg;
    IAttributeList* attributes = message->getAttributes();
    if (!attributes)
        return kResultFalse;
    const void* data = nullptr;
    uint32 size = 0;
    if (attributes->getBinary(m::kLoadPreset, data, size) == kResultOk) {
        engine->loadState(static_cast<const uint8*>(data), data ? static_cast<int32>(size) : 0);
        handled = true;
        return kResultOk;
    }
    // The message carries the preset file's component-state bytes; an empty chunk is no preset.
    if (attributes->getBinary(m::kLoadVst3Preset, data, size) == kResultOk && data && size > 0) {
        handled = true;
        return applyStateBytes(data, size) == kResultOk ? kResultOk : kResultFalse;
    }
    if (attributes->getBinary(m::kChangePresetName, data, size) == kResultOk) {
        engine->setPresetName(static_cast<const char*>(data), data ? static_cast<int32>(size) : 0);
        sendPresetName();
    }
    // The chunk of a loaded .fxp/.fxb file is a processor state: taking it here makes the sound
    // follow the file, not only the controller's knobs. Only the first kMaxStateBytes can matter.
    if (attributes->getBinary(m::kSetChunkVst2, data, size) == kResultOk) {
        const uint32 used = std::min<uint32>(
            data ? size : 0, static_cast<uint32>(::scorchwire::DistortionEngine::kMaxStateBytes));
        engine->loadState(static_cast<const uint8*>(data), static_cast<int32>(used));
        handled = true;
        return kResultOk;
    }
    return kResultFalse;
}

void Scorchwire::handleIntMessage(IMessage* message)
{
    namespace m = ::scorchwire::msg;
    IAttributeList* attributes = message->getAttributes();
    if (!attributes)
        return;
    int64 value = 0;
    if (attributes->getInt(m::kGetPresetName, value) == kResultOk)
        sendPresetName();
    if (attributes->getInt(m::kGetCurrentPresetIndex, value) == kResultOk)
        sendInt(m::kSendCurrentPresetIndex, engine->presetIndex());
    if (attributes->getInt(m::kSaveCurrentPresetIndex, value) == kResultOk)
        engine->setPresetIndex(static_cast<int32>(static_cast<uint32>(value & 0xffffffff)));
    if (attributes->getInt(m::kGetChunk, value) == kResultOk) {
        uint8 bytes[::scorchwire::DistortionEngine::kMaxStateBytes];
        const int32 size = engine->saveState(bytes);
        sendBinary(m::kCopyComponentChunk, bytes, static_cast<uint32>(size));
    }
}

tresult PLUGIN_API Scorchwire::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    const char* id = message->getMessageID();
    if (id && std::strcmp(id, ::scorchwire::msg::kBinaryMessage) == 0) {
        bool handled = false;
        const tresult result = handleBinaryMessage(message, handled);
        if (handled)
            return result;
    } else if (id && std::strcmp(id, ::scorchwire::msg::kIntMessage) == 0) {
        handleIntMessage(message);
    }
    return AudioEffect::notify(message);
}

void Scorchwire::onTimer(Timer*)
{
    namespace m = ::scorchwire::msg;
    if (askHost) {
        IPtr<IMessage> message = owned(allocateMessage());
        tresult sent = kResultFalse;
        if (message) {
            message->setMessageID(m::kIntMessage);
            message->getAttributes()->setInt(m::kAskPresonus, 1);
            sent = sendMessage(message);
        }
        if (sent != kResultOk)
            askHost = false;
    }

    ::scorchwire::PendingNotes& notes = engine->pendingNotes();
    if (notes.pending()) {
        IPtr<IMessage> message = owned(allocateMessage());
        if (message) {
            ::scorchwire::NoteRecord records[::scorchwire::PendingNotes::kCapacity];
            const int32 count = notes.take(records);
            message->setMessageID(m::kBinaryMessage);
            message->getAttributes()->setBinary(m::kMidiNote, records,
                                                static_cast<uint32>(count * sizeof(records[0])));
            sendMessage(message);
        }
        notes.clearPending();
    }

    int8_t scope[::scorchwire::ScopeRing::kSize];
    const int32 scopeBytes = engine->scopeRing().drain(scope);
    sendBinary(m::kAudioData, scope, static_cast<uint32>(scopeBytes));

    const float peaks[2] = {engine->peak(0), engine->peak(1)};
    sendBinary(m::kMasterVuMeter, peaks, sizeof(peaks));
}

} // namespace Vst
} // namespace Steinberg
