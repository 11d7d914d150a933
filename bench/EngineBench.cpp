// The whole engine's processBlock, stereo at 48 kHz in 512-sample blocks with denormals flushed as
// the processor runs it, in ns per stereo frame: every algorithm at drive 0.7 alone and with the
// full chain (LP24, Punch 0.5, Absorption 0.3), on each instruction set, and the full chain on
// silence after a signal (the filters' tails decaying), which must cost no more than the signal.
#include "dsp/DenormalGuard.h"
#include "engine/DistortionEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace scorchwire;

constexpr int kBlock = 512;
constexpr int kBlocks = 16;
constexpr double kRate = 48000.0;

struct Signal {
    std::vector<float> left = std::vector<float>(kBlock * kBlocks);
    std::vector<float> right = std::vector<float>(kBlock * kBlocks);
    explicit Signal(bool silent)
    {
        if (silent)
            return;
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = static_cast<float>(0.6 * std::sin(2.0 * M_PI * 220.0 * i / kRate) * std::sin(0.001 * i));
            right[i] = static_cast<float>(0.6 * std::sin(2.0 * M_PI * 330.0 * i / kRate) * std::cos(0.0013 * i));
        }
    }
};

void process(DistortionEngine& engine, const Signal& signal, std::vector<float>& outL, std::vector<float>& outR)
{
    for (int b = 0; b < kBlocks; ++b) {
        const float* in[2] = {signal.left.data() + b * kBlock, signal.right.data() + b * kBlock};
        float* out[2] = {outL.data(), outR.data()};
        engine.processBlock(in, out, kBlock);
    }
}

// range(0): algorithm; range(1): 1 for the full chain; range(2): 1 for AVX2; range(3): 1 for silence.
void BM_Engine(benchmark::State& state)
{
    const InstructionSet set = state.range(2) != 0 ? InstructionSet::avx2 : InstructionSet::sse2;
    if (!processorSupports(set)) {
        state.SkipWithError("the processor lacks this instruction set");
        return;
    }
    const DenormalGuard denormalGuard;
    auto engine = std::make_unique<DistortionEngine>();
    engine->prepare(kBlock, kRate);
    engine->useInstructionSet(set);
    engine->setChannelCounts(2, 2);
    engine->setParameter(kDistoSelect, state.range(0) / 8.0);
    engine->setParameter(kDistoParam1, 0.7);
    if (state.range(1) != 0) {
        engine->setParameter(kFilterType, 0.25);
        engine->setParameter(kPunch, 0.5);
        engine->setParameter(kAbsorption, 0.3);
    }
    const Signal signal(false);
    const Signal silence(true);
    std::vector<float> outL(kBlock), outR(kBlock);
    // Settles the smoothers and circuits on the signal; silence then follows it, as after a note.
    for (int warm = 0; warm < 20; ++warm)
        process(*engine, signal, outL, outR);
    const Signal& input = state.range(3) != 0 ? silence : signal;
    for (auto _ : state) {
        process(*engine, input, outL, outR);
        benchmark::DoNotOptimize(outL.data());
        benchmark::DoNotOptimize(outR.data());
    }
    const double frames = static_cast<double>(state.iterations()) * kBlock * kBlocks;
    state.counters["ns_per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
    state.SetLabel(std::string(kAlgorithmNames[static_cast<size_t>(state.range(0))])
                   + (state.range(1) != 0 ? " + LP24 + Punch + Absorption" : " alone") + " ("
                   + instructionSetName(set) + (state.range(3) != 0 ? ", silence)" : ")"));
}
BENCHMARK(BM_Engine)
    ->ArgNames({"algorithm", "chain", "avx2", "silence"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}, {0, 1}, {0}})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1}, {1}, {1}});

} // namespace
