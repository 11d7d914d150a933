/*
 * Adapts the host's VST3 audio-component calls to a DistortionEngine. process() applies the last
 * point of each parameter queue and note events, then runs 32-bit audio through the engine or
 * copies the input when bypassed. State is a processor_state byte image of the engine's values
 * plus the preset name, read alike from host streams and controller messages. A main-thread timer
 * sends notes, scope bytes and meter peaks to the controller, and notify() answers its state and
 * preset messages. Engine and timer live from constructor to destructor, the run-loop context from
 * initialize() to terminate().
 */
#include "shell/Processor.h"

#include "dsp/DenormalGuard.h"
#include "engine/DistortionEngine.h"
#include "model/Messages.h"
#include "model/ProcessorState.h"
#include "settings/SettingsFile.h"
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

namespace msg = ::scorchwire::msg;
namespace processor_state = ::scorchwire::processor_state;

// Each tick sends scope and meter messages, so the editor receives them about a hundred times a
// second.
constexpr uint32 kTimerPeriodMs = 10;

int32 speakerCount(SpeakerArrangement arr)
{
    // A speaker arrangement is a bit mask with one bit per speaker, so its population count is the
    // channel count; kStereo has two bits.
    return static_cast<int32>(std::bitset<64>(arr).count());
}

} // namespace

Scorchwire::Scorchwire()
{
    // Links this component to its controller class, so hosts can create the matching controller.
    setControllerClass(::scorchwire::kControllerUID);
    engine = new ::scorchwire::DistortionEngine;
    ::scorchwire::ensureSettingsFileExists();
    // The timer calls onTimer on this object every period; askHost makes the ticks send kAskHost
    // until one send fails.
    timer = Timer::create(this, kTimerPeriodMs);
    askHost = true;
}

Scorchwire::~Scorchwire()
{
    // The timer is stopped before it is released, so no onTimer call reaches the engine once it is
    // deleted below.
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
    // The event input carries the notes for the display taps; both event buses declare 16
    // channels.
    addEventInput(STR16("MIDI In"), 16);
    addEventOutput(STR16("MIDI Out ZuruveRiz"), 16);
    if (context) {
        // The context is held with its own reference because terminate() needs it to detach the
        // run loop again.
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

    // Mono: both buses take the input's arrangement. When the input bus already has it nothing is
    // rebuilt, so a repeated request is cheap.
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
    // Any two-channel pair is taken as given on each side, not only kStereo.
    if (speakerCount(inputs[0]) == 2 && speakerCount(outputs[0]) == 2) {
        removeAudioBusses();
        addAudioInput(STR16("Stereo In"), inputs[0]);
        addAudioOutput(STR16("Stereo Out"), outputs[0]);
        return kResultOk;
    }

    // A refused layout restores the default stereo buses when they were not in place, so a failed
    // request never leaves a half-changed layout.
    if (input->getArrangement() != SpeakerArr::kStereo) {
        removeAudioBusses();
        addStereoBuses();
    }
    return kResultFalse;
}

tresult PLUGIN_API Scorchwire::canProcessSampleSize(int32 symbolicSampleSize)
{
    // Only 32-bit processing is offered; process() returns without touching 64-bit blocks unless
    // bypass copies them.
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
    // The engine is sized for the largest block and the sample rate before processing starts;
    // deactivation goes straight to the base class.
    if (state)
        engine->prepare(processSetup.maxSamplesPerBlock, processSetup.sampleRate);
    return AudioEffect::setActive(state);
}

void Scorchwire::copyBypassed(ProcessData& data)
{
    AudioBusBuffers& out = data.outputs[0];
    // In bypass each output channel copies the input channel of the same index when the input has
    // at least as many channels, otherwise input channel 0; e.g. mono in, stereo out sends channel
    // 0 to both. Channels without a source keep their contents, memmove allows overlapping
    // buffers, and equal pointers skip the copy.
    const AudioBusBuffers* in = data.numInputs > 0 ? &data.inputs[0] : nullptr;
    if (!out.channelBuffers32)
        return;
    const int32 inChannels = in && in->channelBuffers32 ? in->numChannels : 0;
    // Bytes per channel are numSamples times the sample size: 512 samples at 32 bits copy 2048
    // bytes.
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
            // Only the last point of each queue is applied, once for the whole block; earlier
            // points and their sample offsets are dropped.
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
            // Velocity 0...1 becomes 0...127 by truncation, e.g. 0.5 gives 63; the first argument
            // tells note on (1) from note off (2).
            if (e.type == Event::kNoteOnEvent)
                engine->displayTaps().pushNote(1, e.noteOn.pitch, static_cast<int32>(e.noteOn.velocity * 127.0f),
                                 e.sampleOffset);
            else if (e.type == Event::kNoteOffEvent)
                engine->displayTaps().pushNote(2, e.noteOff.pitch,
                                 static_cast<int32>(e.noteOff.velocity * 127.0f), e.sampleOffset);
        }
        // Closes this block's note intake even when the list held no note events.
        engine->displayTaps().endNoteIntake();
    }

    if (data.numOutputs == 0 || !data.outputs)
        return kResultOk;
    AudioBusBuffers& out = data.outputs[0];
    const AudioBusBuffers* in = data.numInputs > 0 && data.inputs ? &data.inputs[0] : nullptr;
    // The counts are set before the early returns below, so the engine sees them even for
    // parameter-only blocks.
    engine->setChannelCounts(in ? in->numChannels : 0, out.numChannels);
    out.silenceFlags = 0;

    // Hosts send empty blocks and blocks without buffers to deliver parameter changes only.
    if (data.numSamples <= 0 || !out.channelBuffers32 || out.numChannels <= 0)
        return kResultOk;

    // Bypass is read back from the engine, so a bypass change in this block's queues already takes
    // effect here.
    if (engine->getParameter(::scorchwire::kBypass) >= 0.5) {
        copyBypassed(data);
        return kResultOk;
    }
    if (data.symbolicSampleSize != kSample32)
        return kResultOk;

    // A mono output repeats channel 0 as the right pointer, so the engine always receives two
    // channel pointers.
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
        // The zeroed outputs now serve as input and processing runs in place, so the engine is
        // told it has as many inputs as outputs.
        engine->setChannelCounts(out.numChannels, out.numChannels);
        inputs[0] = outputs[0];
        inputs[1] = outputs[1];
    }
    engine->processBlock(inputs, outputs, data.numSamples);
    return kResultOk;
}

void Scorchwire::loadState(const uint8_t* bytes, size_t size)
{
    const processor_state::Contents contents = processor_state::read(bytes, size);
    // A stream cut short applies the complete values it still holds.
    for (int32 id = 0; id < contents.valueCount; ++id)
        engine->setParameter(id, contents.values[id]);
    // The name changes only when the state holds one; otherwise the current name stays.
    if (contents.name)
        preset.setName(contents.name, contents.nameLength);
}

int32 Scorchwire::saveState(uint8_t* bytes)
{
    // Filled from storedValues and written with the preset's nameForState(), so getState and a
    // kStateRequest produce the same bytes.
    double values[::scorchwire::kNumParameters];
    engine->storedValues(values);
    const std::string& name = preset.nameForState();
    return processor_state::write(values, name.data(), name.size(), bytes);
}

tresult PLUGIN_API Scorchwire::setState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    int64 size = 0;
    // The size comes from seeking to the end and reading the position back; an empty or unseekable
    // stream is refused before any value changes.
    if (state->seek(0, IBStream::kIBSeekEnd, &size) != kResultOk)
        return kResultFalse;
    if (state->tell(&size) != kResultOk || size <= 0)
        return kResultFalse;
    if (state->seek(0, IBStream::kIBSeekSet, nullptr) != kResultOk)
        return kResultFalse;
    // Only the first bytes of a state's largest size can matter: read no more than that, so that
    // a huge stream costs neither memory nor time.
    uint8 bytes[processor_state::kMaxBytes];
    const int32 wanted = static_cast<int32>(
        std::min<int64>(size, static_cast<int64>(sizeof(bytes))));
    int32 got = 0;
    if (state->read(bytes, wanted, &got) != kResultOk)
        got = 0;
    // Keeps got within 0...wanted, so loadState receives at most the bytes the buffer holds even
    // when the stream reports another count.
    got = std::max<int32>(0, std::min(got, wanted));
    // A short or failed read still ends in kResultOk after applying whatever arrived.
    loadState(bytes, static_cast<size_t>(got));
    return kResultOk;
}

tresult PLUGIN_API Scorchwire::getState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    uint8 bytes[processor_state::kMaxBytes];
    const int32 size = saveState(bytes);
    int32 written = 0;
    return state->write(bytes, size, &written);
}

template <typename Fill>
tresult Scorchwire::send(Fill&& fill)
{
    // owned() adopts the reference allocateMessage returns, so the message is released when the
    // IPtr leaves scope after sendMessage.
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        return kResultFalse;
    fill(*message);
    // Returns kResultFalse when no message could be allocated, otherwise sendMessage's result,
    // which onTimer uses to stop asking the host.
    return sendMessage(message);
}

void Scorchwire::sendPresetName()
{
    const std::string& name = preset.name();
    if (!name.empty())
        send([&](IMessage& m) { msg::write(m, msg::kPresetNameAnswer, name.data(), static_cast<uint32>(name.size())); });
}

tresult Scorchwire::handleBinaryMessage(IMessage* message, bool& handled)
{
    // A message without attributes goes on to the base notify, because handled stays false.
    if (!message->getAttributes())
        return kResultFalse;
    msg::ByteView bytes;
    // kLoadState already holds processor-state bytes, so they go to loadState without a stream.
    if (msg::read(*message, msg::kLoadState, bytes)) {
        loadState(bytes.data, bytes.size);
        handled = true;
        return kResultOk;
    }
    // The message carries the preset file's component-state bytes; an empty chunk is no preset.
    if (msg::read(*message, msg::kLoadPresetState, bytes) && bytes.size > 0) {
        handled = true;
        MemoryStream stream(const_cast<uint8_t*>(bytes.data), static_cast<TSize>(bytes.size));
        // setState reads at most kMaxBytes from the stream, so a preset chunk of any size is
        // treated like a host state.
        return setState(&stream) == kResultOk ? kResultOk : kResultFalse;
    }
    // A rename is echoed back as kPresetNameAnswer; handled stays false, so the message goes on to
    // the check below and then to the base notify.
    if (msg::read(*message, msg::kRenamePreset, bytes)) {
        preset.setName(reinterpret_cast<const char*>(bytes.data), static_cast<int32>(bytes.size));
        sendPresetName();
    }
    // The chunk of a loaded .fxp/.fxb file is a processor state: taking it here makes the sound
    // follow the file, not only the controller's knobs. Only a state's largest size can matter.
    if (msg::read(*message, msg::kLoadChunkState, bytes)) {
        loadState(bytes.data, std::min<size_t>(bytes.size, processor_state::kMaxBytes));
        handled = true;
        return kResultOk;
    }
    return kResultFalse;
}

void Scorchwire::handleIntMessage(IMessage* message)
{
    // Each request kind is tested with no early return, so every matching request in the message
    // is answered.
    if (msg::read(*message, msg::kPresetNameRequest))
        sendPresetName();
    if (msg::read(*message, msg::kPresetIndexRequest))
        send([&](IMessage& m) { msg::write(m, msg::kPresetIndexAnswer, preset.index()); });
    int32_t index = 0;
    if (msg::read(*message, msg::kSavePresetIndex, index))
        preset.setIndex(index);
    if (msg::read(*message, msg::kStateRequest)) {
        // The bytes getState would write are sent back as kStateAnswer.
        uint8 bytes[processor_state::kMaxBytes];
        const int32 size = saveState(bytes);
        send([&](IMessage& m) { msg::write(m, msg::kStateAnswer, bytes, static_cast<uint32>(size)); });
    }
}

tresult PLUGIN_API Scorchwire::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    const char* id = message->getMessageID();
    // A binary message that a handler marks handled ends here with that handler's result; every
    // other message, unhandled binary ones included, reaches AudioEffect::notify.
    if (id && std::strcmp(id, msg::kBinaryMessage) == 0) {
        bool handled = false;
        const tresult result = handleBinaryMessage(message, handled);
        if (handled)
            return result;
    } else if (id && std::strcmp(id, msg::kIntMessage) == 0) {
        handleIntMessage(message);
    }
    return AudioEffect::notify(message);
}

void Scorchwire::onTimer(Timer*)
{
    // kAskHost goes out on each tick until one send fails; after that this instance never sends it
    // again.
    if (askHost && send([](IMessage& m) { msg::write(m, msg::kAskHost); }) != kResultOk)
        askHost = false;

    ::scorchwire::DisplayTaps& taps = engine->displayTaps();
    ::scorchwire::PendingNotes& notes = taps.pendingNotes();
    // The notes are taken inside the fill callback, so nothing is taken when no message could be
    // allocated; the pending mark is cleared either way.
    if (notes.pending()) {
        send([&](IMessage& m) {
            msg::NoteRecord records[::scorchwire::PendingNotes::kCapacity];
            const int32 count = notes.take(records);
            msg::write(m, msg::kNotes, records, static_cast<uint32>(count * sizeof(records[0])));
        });
        notes.clearPending();
    }

    int8_t scope[::scorchwire::ScopeRing::kSize];
    // The scope message goes out on every tick with whatever byte count drain() returns, zero
    // included.
    const int32 scopeBytes = taps.scopeRing().drain(scope);
    send([&](IMessage& m) { msg::write(m, msg::kScopeSamples, scope, static_cast<uint32>(scopeBytes)); });
    // The peaks of channels 0 and 1 go out together as one MeterLevels message per tick.
    send([&](IMessage& m) { msg::write(m, msg::MeterLevels{taps.peak(0), taps.peak(1)}); });
}

} // namespace Vst
} // namespace Steinberg
