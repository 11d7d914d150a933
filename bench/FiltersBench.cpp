// Speed of the pre-filter, Absorption, oversampling and Punch blocks, in time per sample. The
// filters get new cut-off and resonance values on every sample, as the engine's smoothed
// controls give them.
#include "dsp/Downsampler4x.h"
#include "dsp/EnvelopeFollower.h"
#include "dsp/LadderFilter.h"
#include "dsp/PunchStage.h"
#include "dsp/ResonantLowpass4.h"
#include "dsp/Upsampler4x.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Each timed iteration handles one 64-sample chunk, and the test signal holds 16 chunks (1024
// samples), so the chunk start wraps as 0, 64, …, 960 and then back to 0, and reads never pass
// index 1023.
constexpr int kChunk = 64;
constexpr int kSignalChunks = 16;
constexpr int kSignalLength = kChunk * kSignalChunks;
constexpr double kRate = 48000.0;

std::vector<float> testSignal()
{
    std::vector<float> signal(kSignalLength);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>(0.7 * std::sin(0.013 * i) + 0.2 * std::sin(0.71 * i));
    return signal;
}

// A slowly sweeping normalised cut-off, like a smoothed knob or the envelope moving it.
std::vector<float> cutoffSweep()
{
    std::vector<float> sweep(kSignalLength);
    for (std::size_t i = 0; i < sweep.size(); ++i)
        sweep[i] = static_cast<float>(0.5 + 0.4 * std::sin(0.006 * i));
    return sweep;
}

void reportPerSample(benchmark::State& state, int samplesPerIteration)
{
    const double samples = static_cast<double>(state.iterations()) * samplesPerIteration;
    state.SetItemsProcessed(static_cast<std::int64_t>(samples));
    // kIsRate divides the sample count by the elapsed seconds, and kInvert turns that into seconds
    // per sample; for example, 6.4e7 samples in 0.32 s shows 5 ns.
    state.counters["time_per_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ResonantLowpass4(benchmark::State& state)
{
    // The argument runs from 1 to 4 and is cast straight to the filter's mode enum.
    const auto mode = static_cast<scorchwire::ResonantLowpass4::Mode>(state.range(0));
    const std::vector<float> input = testSignal();
    const std::vector<float> sweep = cutoffSweep();
    scorchwire::ResonantLowpass4 filter;
    float chunk[kChunk];
    std::size_t offset = 0;
    for (auto _ : state) {
        for (int i = 0; i < kChunk; ++i)
            chunk[i] = filter.process(mode, input[offset + i], sweep[offset + i], 0.6f);
        // DoNotOptimize plus ClobberMemory keep the compiler from dropping the chunk writes as
        // unused.
        benchmark::DoNotOptimize(chunk);
        benchmark::ClobberMemory();
        offset = (offset + kChunk) % input.size();
    }
    reportPerSample(state, kChunk);
}
BENCHMARK(BM_ResonantLowpass4)->DenseRange(1, 4)->ArgName("mode");

void BM_LadderFilter(benchmark::State& state)
{
    const std::vector<float> input = testSignal();
    const std::vector<float> sweep = cutoffSweep();
    scorchwire::LadderFilter filter;
    filter.init(static_cast<float>(kRate));
    filter.setDrive(2.0f);
    float chunk[kChunk];
    std::size_t offset = 0;
    for (auto _ : state) {
        for (int i = 0; i < kChunk; ++i) {
            // Mode, cut-off and resonance are set before every sample, so the setters' cost is
            // part of the figure.
            filter.setMode(static_cast<scorchwire::LadderFilter::Mode>(state.range(0)));
            // The sweep is mapped to Hz as kRate × sweep / 2 + 5: 0.1 gives 2405 Hz, 0.5 gives
            // 12005 Hz and 0.9 gives 21605 Hz.
            filter.setCutoff(static_cast<float>(kRate) * (sweep[offset + i] * 0.5f) + 5.0f);
            filter.setResonance(0.6f);
            chunk[i] = filter.process(input[offset + i]);
        }
        benchmark::DoNotOptimize(chunk);
        benchmark::ClobberMemory();
        offset = (offset + kChunk) % input.size();
    }
    reportPerSample(state, kChunk);
}
BENCHMARK(BM_LadderFilter)->DenseRange(0, 5)->ArgName("mode");

void BM_EnvelopeFollower(benchmark::State& state)
{
    const std::vector<float> input = testSignal();
    scorchwire::EnvelopeFollower follower;
    follower.setTimes(kRate, 10.0, 250.0);
    std::size_t offset = 0;
    for (auto _ : state) {
        // The outputs are summed into a value passed to DoNotOptimize, so the follower's results
        // count as used.
        double sum = 0.0;
        for (int i = 0; i < kChunk; ++i)
            sum += follower.process(input[offset + i]);
        benchmark::DoNotOptimize(sum);
        offset = (offset + kChunk) % input.size();
    }
    reportPerSample(state, kChunk);
}
BENCHMARK(BM_EnvelopeFollower);

// One channel up to four times the rate and back, per base-rate sample, on 64-sample chunks.
void BM_Oversampling4xPair(benchmark::State& state)
{
    const std::vector<float> input = testSignal();
    scorchwire::Upsampler4x up;
    scorchwire::Downsampler4x down;
    // Both converters are set for two channels, but only channel 0 is run.
    up.setChannels(2);
    down.setChannels(2);
    // The upsampler writes the chunk's four-times-rate samples into scratch, and the downsampler
    // reads them back into chunk.
    float scratch[scorchwire::kOversamplingScratchSize];
    float chunk[kChunk];
    std::size_t offset = 0;
    for (auto _ : state) {
        // The input is copied in fresh each time, because the downsampler overwrites chunk.
        std::copy_n(input.data() + offset, kChunk, chunk);
        up.process(0, scratch, chunk, kChunk);
        benchmark::DoNotOptimize(scratch);
        down.process(0, chunk, scratch, kChunk);
        benchmark::DoNotOptimize(chunk);
        benchmark::ClobberMemory();
        offset = (offset + kChunk) % input.size();
    }
    reportPerSample(state, kChunk);
}
BENCHMARK(BM_Oversampling4xPair);

// Punch on a loud stereo pair (the limiter works all the time), per sample frame; argument 1 runs
// one channel passed as both sides.
void BM_PunchStage(benchmark::State& state)
{
    const bool mono = state.range(0) != 0;
    const std::vector<float> input = testSignal();
    scorchwire::PunchStage punch;
    punch.init(static_cast<int>(kRate));
    punch.setControl(scorchwire::PunchStage::kAmount, 0.8f);
    float left[kChunk];
    float right[kChunk];
    std::size_t offset = 0;
    for (auto _ : state) {
        // Both buffers are refilled each iteration, because process works in place on them.
        std::copy_n(input.data() + offset, kChunk, left);
        std::copy_n(input.data() + offset, kChunk, right);
        // With mono set, the left buffer is passed as both channels, so one buffer is processed.
        punch.process(left, mono ? left : right, kChunk);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
        benchmark::ClobberMemory();
        offset = (offset + kChunk) % input.size();
    }
    reportPerSample(state, kChunk);
}
// Argument 0 runs a stereo pair, and argument 1 runs one channel passed as both sides.
BENCHMARK(BM_PunchStage)->Arg(0)->Arg(1)->ArgName("mono");

} // namespace
