// Speed of each distortion kernel on the 64-sample chunks the engine hands it, in time per sample.
#include "dsp/BitReducerStage.h"
#include "dsp/BrutalBillStage.h"
#include "dsp/ClipInfernoStage.h"
#include "dsp/Fuzz.h"
#include "dsp/HotValveStage.h"
#include "dsp/OverdriveStage.h"
#include "dsp/RageClipStage.h"
#include "dsp/UltracrunchStage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kChunk = 64;
constexpr int kSignalChunks = 16;

std::vector<float> testSignal()
{
    // A loud low tone with a quieter high one, so that the shapers work on their whole curve.
    std::vector<float> signal(kSignalChunks * kChunk);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>(0.7 * std::sin(0.013 * i) + 0.2 * std::sin(0.71 * i));
    return signal;
}

// Mid-range controls, as a user would leave them.
template <class Kernel>
void setControls(Kernel& kernel)
{
    kernel.setParam1(0.6f);
    kernel.setParam2(0.4f);
}

template <class Kernel>
void runKernel(benchmark::State& state, Kernel& kernel)
{
    const std::vector<float> input = testSignal();
    float chunk[kChunk];
    size_t offset = 0;
    for (auto _ : state) {
        std::copy_n(input.data() + offset, kChunk, chunk);
        kernel.process(chunk, kChunk);
        benchmark::DoNotOptimize(chunk);
        benchmark::ClobberMemory();
        offset = (offset + kChunk) % input.size();
    }
    const double samples = static_cast<double>(state.iterations()) * kChunk;
    state.SetItemsProcessed(static_cast<int64_t>(samples));
    state.counters["time_per_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Overdrive(benchmark::State& state)
{
    scorchwire::OverdriveStage kernel;
    setControls(kernel);
    runKernel(state, kernel);
}
BENCHMARK(BM_Overdrive);

void BM_ClipInferno(benchmark::State& state)
{
    scorchwire::ClipInfernoStage kernel;
    kernel.setSampleRate(48000);
    setControls(kernel);
    runKernel(state, kernel);
}
BENCHMARK(BM_ClipInferno);

void BM_HotValve(benchmark::State& state)
{
    scorchwire::HotValveStage kernel;
    kernel.setSampleRate(48000);
    setControls(kernel);
    runKernel(state, kernel);
}
BENCHMARK(BM_HotValve);

void BM_Ultracrunch(benchmark::State& state)
{
    scorchwire::UltracrunchStage kernel;
    setControls(kernel);
    runKernel(state, kernel);
}
BENCHMARK(BM_Ultracrunch);

void BM_BitReducer(benchmark::State& state)
{
    scorchwire::BitReducerStage kernel;
    setControls(kernel);
    runKernel(state, kernel);
}
BENCHMARK(BM_BitReducer);

void BM_TurboFuzz(benchmark::State& state)
{
    scorchwire::Fuzz kernel;
    setControls(kernel);
    kernel.reset();
    runKernel(state, kernel);
}
BENCHMARK(BM_TurboFuzz);

void BM_RageClip(benchmark::State& state)
{
    scorchwire::RageClipStage kernel;
    kernel.setSampleRate(48000.0);
    setControls(kernel);
    runKernel(state, kernel);
}
BENCHMARK(BM_RageClip);

void BM_BrutalBill(benchmark::State& state)
{
    // Held on the heap: the sine table makes the block too large for a comfortable stack frame.
    auto kernel = std::make_unique<scorchwire::BrutalBillStage>();
    kernel->setSampleRate(48000.0);
    setControls(*kernel);
    runKernel(state, *kernel);
}
BENCHMARK(BM_BrutalBill);

} // namespace
