#include "Checks.h"

#include "model/ProcessorState.h"

#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <cstring>

namespace scorchwire::stress {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using processor_state::kHeaderBytes;
using processor_state::kValueBytes;
// A silent chain would show as an RMS far below this for the test tone.
constexpr double kAudibleRms = 1.0e-4;

bool wellFormed(const std::vector<uint8_t>& bytes)
{
    return processor_state::isWellFormed(bytes.data(), bytes.size());
}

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

std::vector<uint8_t> randomBytes(Random& random, size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random.next());
    return bytes;
}

std::vector<uint8_t> randomName(Random& random)
{
    std::vector<uint8_t> name = randomBytes(random, static_cast<size_t>(random.range(1, 200)));
    if (random.chance(0.7))
        for (auto& b : name)
            b = static_cast<uint8_t>('a' + b % 26);
    return name;
}

// A state stream that a damaged project or a hostile host may hand over.
std::vector<uint8_t> damagedState(Random& random, const std::vector<uint8_t>& valid)
{
    std::vector<uint8_t> bytes = valid;
    // Damage aimed at the processor state's fields needs a stream that has them.
    const bool hasFields = valid.size() > static_cast<size_t>(kHeaderBytes + kValueBytes * kNumParameters);
    int32_t kind = random.range(0, 6);
    if (!hasFields && kind >= 3)
        kind = 6;
    if (valid.empty())
        kind = 0;
    switch (kind) {
    case 0: return randomBytes(random, static_cast<size_t>(random.range(0, 400)));
    case 1: bytes.resize(static_cast<size_t>(random.range(0, static_cast<int32_t>(valid.size()) - 1))); break;
    case 2: {
        const std::vector<uint8_t> tail = randomBytes(random, static_cast<size_t>(random.range(1, 1 << 20)));
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        break;
    }
    case 3: {
        // A count field that promises more (or fewer) values than the stream holds.
        const int32_t counts[] = {-1, 0, 1, 16, 18, 1000, 0x7fffffff, static_cast<int32_t>(0x80000000)};
        const int32_t count = counts[random.range(0, 7)];
        for (int i = 0; i < 4; ++i)
            bytes[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        bytes.resize(static_cast<size_t>(random.range(0, static_cast<int32_t>(valid.size()) + 64)));
        break;
    }
    case 4: {
        // Values that no host sends: out of range, infinite, NaN, subnormal.
        const double odd[] = {-1.0, 2.0, 1e300, -1e300, HUGE_VAL, -HUGE_VAL, std::nan(""), 1e-310};
        const int32_t index = random.range(0, 16);
        const double value = odd[random.range(0, 7)];
        uint64_t u = 0;
        std::memcpy(&u, &value, sizeof u);
        for (int i = 0; i < 8; ++i)
            bytes[kHeaderBytes + kValueBytes * static_cast<size_t>(index) + static_cast<size_t>(i)] =
                static_cast<uint8_t>(u >> (8 * i));
        break;
    }
    case 5:
        // A name length beyond the data.
        bytes[kHeaderBytes + kValueBytes * kNumParameters] = static_cast<uint8_t>(random.range(0, 255));
        break;
    default:
        for (int flips = random.range(1, 8); flips > 0; --flips)
            bytes[static_cast<size_t>(random.range(0, static_cast<int32_t>(bytes.size()) - 1))] ^=
                static_cast<uint8_t>(1u << random.range(0, 7));
        break;
    }
    return bytes;
}

void applyController(host::HostedPlugin& plugin, const std::vector<uint8_t>& bytes)
{
    MemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size()));
    plugin.controller()->setComponentState(&stream);
}

double musicRms(host::HostedPlugin& plugin, const CheckSetup& setup, int64_t samples, bool& finite)
{
    AudioBuffers buffers(setup.maxBlock);
    MusicSource music(setup.sampleRate, setup.seed);
    double sum = 0.0;
    int64_t counted = 0;
    finite = true;
    for (int64_t done = 0; done < samples;) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(setup.maxBlock, samples - done));
        music.fill(buffers.in[0], buffers.in[1], n);
        plugin.process(buffers.in, buffers.out, n);
        for (int32_t i = 0; i < n; ++i) {
            finite = finite && std::isfinite(buffers.out[0][i]);
            // The second half: after smoothers and fades have settled.
            if (done + i >= samples / 2) {
                sum += static_cast<double>(buffers.out[0][i]) * buffers.out[0][i];
                ++counted;
            }
        }
        done += n;
    }
    return counted ? std::sqrt(sum / static_cast<double>(counted)) : 0.0;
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
    const std::vector<uint8_t> fresh = source.plugin.componentState();
    if (!wellFormed(fresh))
        result.fail("the processor state of a fresh instance is malformed");

    // Random values (through automation) and a random preset name.
    AudioBuffers buffers(setup.maxBlock);
    host::ParameterChanges changes;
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
    const int64_t settle = static_cast<int64_t>(setup.sampleRate / 4);
    const double rms = musicRms(restored.plugin, setup, settle, finite);
    Instance reference;
    if (!reference.start(module, setup, 2, error)) {
        result.fail(error);
        return;
    }
    bool referenceFinite = true;
    const double referenceRms = musicRms(reference.plugin, setup, settle, referenceFinite);
    if (!finite)
        result.fail("output not finite after damaged states and a good one");
    else if (referenceRms > kAudibleRms && rms < kAudibleRms)
        result.fail("silent after damaged states and a good one (RMS " + std::to_string(rms)
                    + ", a fresh instance gives " + std::to_string(referenceRms) + ")");
}

} // namespace scorchwire::stress
