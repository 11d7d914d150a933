/*
 * Provides the machinery the checks drive: sizing a run from its setup, recording failures, seeded
 * random choices that favour edge values, starting a hosted instance, block buffers, a test
 * signal, random automation and the verdict on one audio call. Per block, MusicSource fills the
 * AudioBuffers inputs and addRandomAutomation fills a changes list. After processing,
 * judgeAudioCall or firstNonFinite inspect the outputs and record into a CheckResult.
 */
#include "StressHarness.h"

#include "RealtimeProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace scorchwire::stress {

namespace {

constexpr double kBudgetSecondsQuick = 0.1;
constexpr double kBudgetSecondsLong = 0.25;
constexpr int32_t kMinimumLargestBlocks = 4;
constexpr int32_t kParameterCount = 17;
constexpr int32_t kBypassId = 14;
constexpr double kPi = 3.14159265358979323846;

} // namespace

int64_t CheckSetup::sampleBudget() const
{
    const double seconds = quick ? kBudgetSecondsQuick : kBudgetSecondsLong;
    const int64_t byTime = static_cast<int64_t>(seconds * sampleRate);
    // The largest-block floor wins only for large blocks: at 44100 Hz in the quick pass, 4410
    // samples beat 4 × 512 = 2048, while with 4096-sample blocks the floor of 16384 wins.
    return std::max<int64_t>(byTime, int64_t{kMinimumLargestBlocks} * maxBlock);
}

int32_t CheckSetup::blockBudget() const
{
    const double averageBlock = std::max(1.0, maxBlock / 2.0);
    // With maxBlock 512 the average block is 256, so 4410 samples give ceil(17.2) = 18 blocks; the
    // max keeps the divisor at least 1 when maxBlock is 0 or 1.
    return static_cast<int32_t>(std::ceil(static_cast<double>(sampleBudget()) / averageBlock));
}

void CheckResult::fail(const std::string& what)
{
    // Every failure is counted, but only the first description is kept, so later failures caused
    // by the first do not replace it.
    if (failures++ == 0)
        first = what;
}

int32_t Random::range(int32_t lo, int32_t hi)
{
    return std::uniform_int_distribution<int32_t>(lo, hi)(engine);
}

int32_t Random::blockLength(int32_t maxBlock)
{
    const double pick = uniform();
    // Zero and maxBlock each come 8% of the time and 1 comes 4%, on top of the share the uniform
    // pick gives them from the remaining 80%.
    if (pick < 0.08)
        return 0;
    if (pick < 0.16)
        return maxBlock;
    if (pick < 0.2)
        return std::min<int32_t>(1, maxBlock);
    return range(0, maxBlock);
}

double Random::parameterValue()
{
    const double pick = uniform();
    // 20% exactly 0, 20% exactly 1, otherwise uniform in [0, 1).
    if (pick < 0.2)
        return 0.0;
    if (pick < 0.4)
        return 1.0;
    return uniform();
}

bool Instance::start(host::PluginModule& module, const CheckSetup& setup, int32_t channels,
                     std::string& error)
{
    // create fills error itself; the later failures set their own text.
    if (!plugin.create(module.factory(), error))
        return false;
    if (!plugin.activate(setup.sampleRate, setup.maxBlock, channels)) {
        error = "activation failed";
        return false;
    }
    // AudioBuffers holds two channels each way, so a layout with no output or more than two
    // channels is refused.
    if (plugin.outputChannels() < 1 || plugin.outputChannels() > 2 || plugin.inputChannels() > 2) {
        error = "unexpected bus layout";
        return false;
    }
    return true;
}

AudioBuffers::AudioBuffers(int32_t maxBlock)
{
    // One spare sample: a zero-length block still has valid pointers.
    const size_t size = static_cast<size_t>(maxBlock) + 1;
    for (int c = 0; c < 2; ++c) {
        inputs[c].assign(size, 0.0f);
        outputs[c].assign(size, 0.0f);
    }
    setInPlace(false);
}

void AudioBuffers::setInPlace(bool inPlace)
{
    for (int c = 0; c < 2; ++c) {
        in[c] = inputs[c].data();
        // In place, the plug-in overwrites the input it reads, so the caller must refill the
        // inputs before the next block.
        out[c] = inPlace ? inputs[c].data() : outputs[c].data();
    }
}

MusicSource::MusicSource(double sampleRate, uint64_t seed) : noise(static_cast<uint32_t>(seed))
{
    // A phase step of 2π·f/sampleRate per sample: 110 Hz at 44100 Hz advances about 0.0157
    // radians.
    step[0] = 2.0 * kPi * 110.0 / sampleRate;
    step[1] = 2.0 * kPi * 331.0 / sampleRate;
}

void MusicSource::fill(float* left, float* right, int32_t n)
{
    std::uniform_real_distribution<float> hiss(-0.05f, 0.05f);
    for (int32_t i = 0; i < n; ++i) {
        // The left peak stays within 0.4 + 0.25 + 0.05 = 0.7, below full scale.
        const double tone = 0.4 * std::sin(phase[0]) + 0.25 * std::sin(phase[1]);
        left[i] = static_cast<float>(tone) + hiss(noise);
        right[i] = static_cast<float>(0.8 * tone) + hiss(noise);
        for (int k = 0; k < 2; ++k) {
            phase[k] += step[k];
            // Wrapping keeps the phase small so that precision does not drift over long runs.
            if (phase[k] > 2.0 * kPi)
                phase[k] -= 2.0 * kPi;
        }
    }
}

void addRandomAutomation(Random& random, host::ParameterChanges& changes, int32_t n,
                         double chancePerParameter)
{
    for (int32_t id = 0; id < kParameterCount; ++id) {
        if (!random.chance(chancePerParameter))
            continue;
        const int32_t points = random.range(1, 4);
        int32_t offset = 0;
        for (int32_t k = 0; k < points; ++k) {
            // Each offset starts from the previous one, so offsets never fall and may repeat; a
            // zero-length block puts every point at offset 0.
            offset = n > 0 ? random.range(offset, n - 1) : 0;
            double value = random.parameterValue();
            if (id == kBypassId)
                value = random.chance(0.05) ? 1.0 : 0.0;
            changes.add(static_cast<Steinberg::Vst::ParamID>(id), value, offset);
        }
    }
}

void mirrorToController(host::HostedPlugin& plugin, Steinberg::Vst::IParameterChanges& changes)
{
    for (Steinberg::int32 q = 0; q < changes.getParameterCount(); ++q) {
        Steinberg::Vst::IParamValueQueue* queue = changes.getParameterData(q);
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
        // Only the last point reaches the controller; a null queue, an empty queue or a failed
        // read is skipped.
        if (queue && queue->getPointCount() > 0
            && queue->getPoint(queue->getPointCount() - 1, offset, value) == Steinberg::kResultTrue)
            plugin.controller()->setParamNormalized(queue->getParameterId(), value);
    }
}

int32_t firstNonFinite(const float* samples, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(samples[i]))
            return i;
    return -1;
}

void judgeAudioCall(const AudioCall& call, bool floatModeUnchanged, float* const* outputs, int32_t channels,
                    CheckResult& result)
{
    // Probe findings are reported only when the probe works in this build, and several failures
    // may be recorded for one call.
    if (RealtimeProbe::available() && RealtimeProbe::calls() > 0)
        result.fail(std::string(call.name) + " called " + RealtimeProbe::firstCall() + " (block "
                    + std::to_string(call.block) + ", " + std::to_string(call.n) + " samples)");
    if (!floatModeUnchanged)
        result.fail(std::string(call.name) + " left the host's floating-point mode changed");
    for (int c = 0; c < channels; ++c) {
        // Only the first bad sample per channel is reported, as its absolute position in the
        // stream.
        const int32_t bad = firstNonFinite(outputs[c], call.n);
        if (bad >= 0)
            result.fail(describe("output not finite", c, call.position + bad, outputs[c][bad]));
    }
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::string describe(const char* what, int32_t channel, int64_t sample, float value)
{
    char text[160];
    // snprintf truncates a description longer than 159 characters.
    std::snprintf(text, sizeof text, "%s: channel %d sample %lld is %g", what, channel,
                  static_cast<long long>(sample), static_cast<double>(value));
    return text;
}

} // namespace scorchwire::stress
