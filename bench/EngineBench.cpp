// The whole engine's processBlock per algorithm, stereo at 48 kHz in 512-sample blocks, reported
// in ns per sample (one sample of both channels).
#include "engine/DistortionEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using scorchwire::DistortionEngine;

constexpr int kBlock = 512;
constexpr double kRate = 48000.0;

struct Signal {
    std::vector<float> left = std::vector<float>(kBlock);
    std::vector<float> right = std::vector<float>(kBlock);
    Signal()
    {
        for (int i = 0; i < kBlock; ++i) {
            left[i] = 0.6f * static_cast<float>(std::sin(2.0 * M_PI * 220.0 * i / kRate));
            right[i] = 0.6f * static_cast<float>(std::sin(2.0 * M_PI * 330.0 * i / kRate));
        }
    }
};

void runEngine(benchmark::State& state, double algorithm, double filterType, double punch)
{
    auto engine = std::make_unique<DistortionEngine>();
    engine->prepare(kBlock, kRate);
    engine->setChannelCounts(2, 2);
    engine->setParameter(scorchwire::kDistoSelect, algorithm);
    engine->setParameter(scorchwire::kDistoParam1, 0.7);
    engine->setParameter(scorchwire::kFilterType, filterType);
    engine->setParameter(scorchwire::kPunch, punch);
    Signal input;
    std::vector<float> outL(kBlock), outR(kBlock);
    const float* in[2] = {input.left.data(), input.right.data()};
    float* out[2] = {outL.data(), outR.data()};
    for (auto _ : state) {
        engine->processBlock(in, out, kBlock);
        benchmark::DoNotOptimize(outL.data());
        benchmark::DoNotOptimize(outR.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["ns_per_sample"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kBlock),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kBlock) / kRate, benchmark::Counter::kIsRate);
}

void BM_EngineAlgorithm(benchmark::State& state)
{
    runEngine(state, state.range(0) / 8.0, 0.0, 0.0);
}
BENCHMARK(BM_EngineAlgorithm)->DenseRange(0, 8)->ArgName("algorithm");

void BM_EngineFilterMode(benchmark::State& state)
{
    runEngine(state, 0.0, state.range(0) / 4.0, 0.0);
}
BENCHMARK(BM_EngineFilterMode)->DenseRange(0, 4)->ArgName("filter");

void BM_EnginePunch(benchmark::State& state)
{
    runEngine(state, 0.0, 0.0, 1.0);
}
BENCHMARK(BM_EnginePunch);

// Everything at once: the heaviest algorithm with the heaviest filter mode and Punch.
void BM_EngineHeaviestChain(benchmark::State& state)
{
    runEngine(state, 1.0, 1.0, 1.0);
}
BENCHMARK(BM_EngineHeaviestChain);

} // namespace
