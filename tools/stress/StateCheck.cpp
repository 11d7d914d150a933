/*
 * Tests how a VST3 plug-in saves and restores its processor and controller state. checkState gives
 * one instance random values and a random preset name, saves both states, and restores them into a
 * second instance. After some playing, that instance must save the same bytes, and its controller
 * must show the restored values. The second instance then receives damaged copies of the states
 * and of preset messages, and must still save well-formed state and give finite output. Finally
 * the fresh state is restored, and a quarter second of output is compared with that of a newly
 * started instance.
 */
#include "Checks.h"
#include "StateStreams.h"

#include "model/ProcessorState.h"

#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <cstring>

namespace scorchwire::stress {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Sends the bytes to the processor as a binary attribute under key, inside a message with ID
// "BinaryMessage". If no message can be allocated nothing is sent. The message is released here
// once it has been sent.
void sendBinary(host::HostedPlugin& plugin, const char* key, const std::vector<uint8_t>& bytes)
{
    IMessage* message = plugin.allocateMessage();
    if (!message)
        return;
    message->setMessageID("BinaryMessage");
    // The SDK's attribute list copies with memcpy, which wants a pointer even for no bytes.
    static const uint8_t nothing = 0;
    message->getAttributes()->setBinary(key, bytes.empty() ? &nothing : bytes.data(),
                                        static_cast<uint32>(bytes.size()));
    plugin.sendToProcessor(message);
    message->release();
}

// A random length of bytes; 70% of the time they are mapped onto lowercase letters, otherwise they
// stay raw, zero bytes and high bytes included.
std::vector<uint8_t> randomName(Random& random)
{
    std::vector<uint8_t> name = randomBytes(random, static_cast<size_t>(random.range(1, 200)));
    if (random.chance(0.7))
        for (auto& b : name)
            b = static_cast<uint8_t>('a' + b % 26);
    return name;
}

// Hands processor-state bytes straight to the controller's setComponentState. The const_cast is
// there because MemoryStream's constructor takes a non-const pointer.
void applyController(host::HostedPlugin& plugin, const std::vector<uint8_t>& bytes)
{
    MemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size()));
    plugin.controller()->setComponentState(&stream);
}

} // namespace

void checkState(host::PluginModule& module, const CheckSetup& setup, CheckResult& result)
{
    Random random(setup.seed);
    std::string error;
    Instance source;
    if (!source.start(module, setup, 2, error)) {
        result.fail(error);
        return;
    }
    // Kept for the end: restoring it must bring the instance back to its starting sound.
    const std::vector<uint8_t> fresh = source.plugin.componentState();
    if (!wellFormed(fresh))
        result.fail("the processor state of a fresh instance is malformed");

    // Random values (through automation) and a random preset name.
    AudioBuffers buffers(setup.maxBlock);
    host::ParameterChanges changes;
    // Automation at sample offset 0 with a block of no samples lets the processor take the values
    // without rendering audio. Mirroring gives the controller the same changes, so both saved
    // states agree.
    addRandomAutomation(random, changes, 0, 1.0);
    source.plugin.process(buffers.in, buffers.out, 0, &changes);
    mirrorToController(source.plugin, changes);
    sendBinary(source.plugin, "changepresetname", randomName(random));
    const std::vector<uint8_t> processorBytes = source.plugin.componentState();
    const std::vector<uint8_t> controllerBytes = source.plugin.controllerState();
    if (!wellFormed(processorBytes))
        result.fail("the processor state after random values and a long name is malformed");

    // A host restores a project: both states into a new instance, then saves it again.
    Instance restored;
    if (!restored.start(module, setup, 2, error)) {
        result.fail(error);
        return;
    }
    if (restored.plugin.setComponentState(processorBytes) != kResultOk)
        result.fail("setState refuses the processor's own state");
    if (restored.plugin.setControllerState(controllerBytes) != kResultOk)
        result.fail("the controller refuses its own state");
    // Processing in between must not change what is saved.
    bool finiteAfterRestore = true;
    musicRms(restored.plugin, setup, setup.maxBlock * 2, finiteAfterRestore);
    if (restored.plugin.componentState() != processorBytes)
        result.fail("the processor state differs after getState, setState and getState");
    if (restored.plugin.controllerState() != controllerBytes)
        result.fail("the controller state differs after getState, setState and getState");

    // The controller follows the processor state it is given.
    const processor_state::Contents parsed = processor_state::read(processorBytes.data(), processorBytes.size());
    // Parsed values are clamped to 0..1 before the exact comparison with the controller's
    // normalised values. The program-change parameter is skipped, and only the first mismatch is
    // reported.
    for (int32_t id = 0; id < parsed.valueCount; ++id) {
        if (id == kProgramChange)
            continue;
        const double expected = std::min(1.0, std::max(0.0, parsed.values[id]));
        const double shown = restored.plugin.controller()->getParamNormalized(static_cast<ParamID>(id));
        if (shown != expected) {
            result.fail("the controller shows " + std::to_string(shown) + " for parameter "
                        + std::to_string(id) + " after setComponentState with " + std::to_string(expected));
            break;
        }
    }

    // Damaged streams: refused or applied in part, never a crash; the instance works on after a
    // good state.
    const int32_t rounds = setup.quick ? 12 : 40;
    for (int32_t round = 0; round < rounds; ++round) {
        // Each round damages the processor state once. The same bytes go to the processor, to the
        // controller's component state and, 30% of the time, into a preset message. The controller
        // state gets its own damaged copy.
        const std::vector<uint8_t> damaged = damagedState(random, processorBytes);
        restored.plugin.setComponentState(damaged);
        applyController(restored.plugin, damaged);
        restored.plugin.setControllerState(damagedState(random, controllerBytes));
        if (random.chance(0.3))
            sendBinary(restored.plugin, random.chance(0.5) ? "loadpreset" : "LoadVST3Preset", damaged);
        const std::vector<uint8_t> after = restored.plugin.componentState();
        if (!wellFormed(after)) {
            result.fail("getState after a damaged state is malformed");
            break;
        }
        bool finite = true;
        musicRms(restored.plugin, setup, random.range(0, setup.maxBlock), finite);
        if (!finite) {
            result.fail("output not finite after a damaged state");
            break;
        }
    }
    restored.plugin.setComponentState(fresh);
    bool finite = true;
    // A quarter second at the session's rate, e.g. 12000 samples at 48 kHz. The same length from a
    // newly started instance is what judgeRecovery compares against.
    const int64_t settle = static_cast<int64_t>(setup.sampleRate / 4);
    const double rms = musicRms(restored.plugin, setup, settle, finite);
    Instance reference;
    if (!reference.start(module, setup, 2, error)) {
        result.fail(error);
        return;
    }
    bool referenceFinite = true;
    judgeRecovery(rms, finite, musicRms(reference.plugin, setup, settle, referenceFinite), result);
}

} // namespace scorchwire::stress
