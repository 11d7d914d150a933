// Speed of the four-band oversampled fuzz on the 64-sample chunks the engine hands it.
#include "dsp/QuadrafuzzStage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kChunk = 64;

std::vector<float> testSignal(int length)
{
    // A mix of a low and a high tone, so that every band carries signal.
    std::vector<float> signal(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        signal[i] = static_cast<float>(0.4 * std::sin(0.013 * i) + 0.2 * std::sin(0.71 * i));
    return signal;
}

void BM_QuadrafuzzChunk64(benchmark::State& state)
{
    scorchwire::QuadrafuzzStage stage;
    const std::vector<float> input = testSignal(16 * kChunk);
    std::vector<float> output(input.size());
    size_t offset = 0;
    for (auto _ : state) {
        stage.process(input.data() + offset, output.data() + offset, kChunk);
        benchmark::DoNotOptimize(output.data() + offset);
        offset = (offset + kChunk) % input.size();
    }
    const double samples = static_cast<double>(state.iterations()) * kChunk;
    state.SetItemsProcessed(static_cast<int64_t>(samples));
    // Time per input sample; well under 100 ns keeps the whole engine above 100 x real time.
    state.counters["time_per_sample"] = benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuadrafuzzChunk64);

} // namespace
