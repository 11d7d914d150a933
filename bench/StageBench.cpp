// The signal chain's heavy stages one at a time, stereo at 48 kHz in the engine's 64-sample chunks
// and in the chain's own sample-by-sample form, each beside the bound its arithmetic sets. Every
// stage runs on both instruction sets (sse2, and avx2 where the processor has it).
//
// Counters:
//   ns_per_frame   the stage alone, ns per stereo frame
//   path_ns        its loop-carried critical path per frame (counted in the table below) at this
//                  machine's instruction latencies, measured at start-up with chains of dependent
//                  instructions: no schedule can run the stage faster
//   work_ns        the time per frame of its operations when no dependency makes them wait: four
//                  independent copies of the stage interleaved quarter by quarter, per copy
//   bound_ns       the larger of the two: the stage's speed limit
//   over_bound     ns_per_frame / bound_ns (1.0 = at its bound)
#include "engine/AbsorptionSection.h"
#include "engine/AlgorithmBank.h"
#include "engine/InstructionSet.h"
#include "engine/PreFilterSection.h"
#include "model/ParameterTable.h"

#include "dsp/DenormalGuard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace scorchwire;

constexpr double kRate = 48000.0;
constexpr int kChunk = AlgorithmBank::kChunkSize;
constexpr int kSignalChunks = 32;
constexpr int kCopies = 4;

// --- This machine's latencies, in ns per dependent instruction -----------------------------

struct Latencies {
    double addF, mulF, divF, logic; // four floats
    double addD, mulD, divD;        // two doubles
    double convert;                 // double <-> integer
    double load;                    // a load from the L1 cache
};

template <typename Chain>
double nsPerStep(Chain chain)
{
    constexpr long kRounds = 20000; // eight dependent instructions each
    double best = 1e30;
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto begin = std::chrono::steady_clock::now();
        chain(kRounds);
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(end - begin).count() / (8.0 * kRounds));
    }
    return best;
}

#define SCORCHWIRE_CHAIN(instruction, type)                                                                   \
    [](long rounds) {                                                                                         \
        type x = {}, y = {};                                                                                  \
        for (long i = 0; i < rounds; ++i)                                                                     \
            asm volatile(instruction " %1, %0\n" instruction " %1, %0\n" instruction " %1, %0\n" instruction   \
                         " %1, %0\n" instruction " %1, %0\n" instruction " %1, %0\n" instruction " %1, %0\n"  \
                         instruction " %1, %0\n"                                                              \
                         : "+x"(x)                                                                            \
                         : "x"(y));                                                                           \
    }

Latencies measureLatencies()
{
    typedef float F4 __attribute__((vector_size(16)));
    Latencies l{};
    l.addF = nsPerStep(SCORCHWIRE_CHAIN("addps", F4));
    l.mulF = nsPerStep(SCORCHWIRE_CHAIN("mulps", F4));
    l.divF = nsPerStep(SCORCHWIRE_CHAIN("divps", F4));
    l.logic = nsPerStep(SCORCHWIRE_CHAIN("andps", F4));
    l.addD = nsPerStep(SCORCHWIRE_CHAIN("addpd", F4));
    l.mulD = nsPerStep(SCORCHWIRE_CHAIN("mulpd", F4));
    l.divD = nsPerStep(SCORCHWIRE_CHAIN("divpd", F4));
    // A round trip double -> integer -> double, counted as two conversions.
    l.convert = nsPerStep([](long rounds) {
                    double x = 1.0;
                    long k = 0;
                    for (long i = 0; i < rounds * 4; ++i)
                        asm volatile("cvttsd2si %0, %1\n cvtsi2sd %1, %0" : "+x"(x), "+r"(k));
                }) / 2.0;
    l.load = nsPerStep([](long rounds) {
        void* cell[1];
        cell[0] = cell;
        void* p = cell;
        for (long i = 0; i < rounds * 8; ++i)
            asm volatile("mov (%0), %0" : "+r"(p) : : "memory");
    });
    return l;
}

const Latencies& latencies()
{
    static const Latencies measured = measureLatencies();
    return measured;
}

// The operations on a stage's loop-carried critical path, per stereo frame.
struct CriticalPath {
    int addF = 0, mulF = 0, divF = 0, logic = 0;
    int addD = 0, mulD = 0, divD = 0;
    int convert = 0, load = 0;

    double ns() const
    {
        const Latencies& l = latencies();
        return addF * l.addF + mulF * l.mulF + divF * l.divF + logic * l.logic + addD * l.addD + mulD * l.mulD
               + divD * l.divD + convert * l.convert + load * l.load;
    }
};

// --- The stages ----------------------------------------------------------------------------

ParameterSnapshot defaultControls()
{
    ParameterSnapshot controls;
    for (const ParameterSpec& parameter : kParameterTable)
        controls.values[parameter.id] = static_cast<float>(parameter.defaultValue);
    return controls;
}

// The ladder pre-filter (LP24) with its envelope and smoothed cut-off. Per substep, four per frame:
// u (sub, mul, mul, add), the saturator (mul, mul, add, division, two mask operations) and the four
// poles (mul, add, sub, mul, add each).
struct LadderStage {
    static constexpr const char* kName = "ladder LP24";
    static CriticalPath criticalPath()
    {
        CriticalPath p;
        p.addF = 4 * (2 + 1 + 4 * 3);
        p.mulF = 4 * (2 + 2 + 4 * 2);
        p.divF = 4;
        p.logic = 4 * 2;
        return p;
    }

    PreFilterSection section;
    ParameterSnapshot controls = defaultControls();

    LadderStage()
    {
        section.prepare(kRate);
        controls.values[kFilterType] = 0.25f;
    }

    template <bool Wide>
    class Pass {
    public:
        explicit Pass(LadderStage& stage) : lanes(stage.section, stage.controls) {}
        void begin(FloatLanes x) { lanes.begin(x[0], x[1]); }
        void quarter(int j) { lanes.substep(j); }
        FloatLanes end() { return lanes.end(); }
        void finish() { lanes.store(); }

    private:
        PreFilterSection::Lanes<2> lanes;
    };
};

// The resonant four-pole low-pass, as Absorption runs it: rr b4 (mul), the input (sub), then per pole
// (add, mul, sub).
struct ResonantStage {
    static constexpr const char* kName = "resonant low-pass";
    static CriticalPath criticalPath()
    {
        CriticalPath p;
        p.addF = 1 + 4 * 2;
        p.mulF = 1 + 4;
        return p;
    }

    AbsorptionSection section;

    ResonantStage() { section.prepare(kRate); }

    template <bool Wide>
    class Pass {
    public:
        explicit Pass(ResonantStage& stage) : lanes(stage.section, 0.3f) {}
        void begin(FloatLanes x) { value = x; }
        void quarter(int j)
        {
            if (j == 0)
                value = lanes.step(value);
        }
        FloatLanes end() { return value; }
        void finish() { lanes.store(); }

    private:
        AbsorptionSection::Lanes<2> lanes;
        FloatLanes value{};
    };
};

// An algorithm at drive 0.7 with, when it runs oversampled, the 4x up- and downsampler, as the chain
// runs it: upsampled, the kernel's four quarters, downsampled.
template <size_t Index>
struct KernelStage {
    static constexpr const char* kName = kAlgorithmTable[Index].name;
    static CriticalPath criticalPath();

    AlgorithmBank bank;

    KernelStage()
    {
        bank.prepare(kRate);
        ParameterSnapshot controls = defaultControls();
        controls.values[kDistoParam1] = 0.7f;
        controls.changes = 1u << kDistoParam1;
        bank.applyControls(controls);
    }

    template <bool Wide>
    class Pass {
        using Lanes = AlgorithmBank::Lanes<Index, 2, Wide>;
        using Values = typename Lanes::Values;

    public:
        explicit Pass(KernelStage& stage) : lanes(stage.bank), chunk(lanes) {}

        void begin(FloatLanes x) { lanes.upsample(x, current); }
        void quarter(int j) { chunk.quarter(current, previous, j); }

        FloatLanes end()
        {
            const FloatLanes y = lanes.downsample(previous);
            std::copy(std::begin(current), std::end(current), previous);
            return y;
        }

        void finish()
        {
            chunk.finish(previous);
            chunk.store();
            lanes.store();
        }

    private:
        Lanes lanes;
        typename Lanes::Chunk chunk;
        Values current{};
        Values previous{};
    };
};

// The kernels' loop-carried paths per frame. The 4x converters add a seven-operation recurrence
// (sub, mul, add) per half-band section run, shorter than every kernel's own.
// Clip Inferno: the longest recurrences of the diode circuit (V and R: mul, add, mul, sub) per value.
template <>
CriticalPath KernelStage<kClipInferno>::criticalPath()
{
    CriticalPath p;
    p.addD = 4 * 2;
    p.mulD = 4 * 2;
    return p;
}

// Hot Valve: the level state (mul, add) per value.
template <>
CriticalPath KernelStage<kHotValve>::criticalPath()
{
    CriticalPath p;
    p.addD = 4;
    p.mulD = 4;
    return p;
}

// Ultracrunch keeps no state: the converters' relaxed stage, run twice per frame in each direction.
template <>
CriticalPath KernelStage<kUltracrunch>::criticalPath()
{
    CriticalPath p;
    p.addF = 2 * 2;
    p.mulF = 2;
    return p;
}

// RageClip: the first high-pass section (sub, mul, add) per value.
template <>
CriticalPath KernelStage<kRageClip>::criticalPath()
{
    CriticalPath p;
    p.addD = 4 * 2;
    p.mulD = 4;
    return p;
}

// Quadrafuzz: the band filters' feedback (mul, sub, sub) per oversampled value, eight per frame.
template <>
CriticalPath KernelStage<kQuadrafuzz>::criticalPath()
{
    CriticalPath p;
    p.addD = 8 * 2;
    p.mulD = 8;
    return p;
}

// TurboFuzz: a transistor stage's bias feedback through its curve: (add, mul, add) into f, the
// curve's input (sub, add), the lookup (sub, mul, conversion to an index, load, conversion of the
// float sample, sub of the fraction, mul, add) and the quiescent offset (sub).
template <>
CriticalPath KernelStage<kTurboFuzz>::criticalPath()
{
    CriticalPath p;
    p.addD = 2 + 2 + 1 + 2 + 1;
    p.mulD = 1 + 1 + 1;
    p.convert = 2;
    p.load = 1;
    return p;
}

// --- Running them ----------------------------------------------------------------------------

std::vector<FloatLanes> testSignal()
{
    // A loud low tone with a quieter high one on the left, another pair on the right.
    std::vector<FloatLanes> signal(static_cast<size_t>(kSignalChunks * kChunk));
    for (size_t i = 0; i < signal.size(); ++i) {
        const double t = static_cast<double>(i);
        signal[i] = FloatLanes{static_cast<float>(0.6 * std::sin(0.013 * t) + 0.2 * std::sin(0.71 * t)),
                               static_cast<float>(0.5 * std::sin(0.017 * t) + 0.2 * std::sin(0.53 * t)), 0.0f, 0.0f};
    }
    return signal;
}

// One chunk through each of the copies, frame by frame, the copies interleaved quarter by quarter
// (a frame of a stage is begin(), four quarters and end(), as the chain runs it).
template <typename Stage, bool Wide, size_t... Copy>
void runChunk(Stage* stages, const FloatLanes* in, FloatLanes* out, std::index_sequence<Copy...>)
{
    typename Stage::template Pass<Wide> passes[] = {typename Stage::template Pass<Wide>(stages[Copy])...};
    for (int i = 0; i < kChunk; ++i) {
        (passes[Copy].begin(in[i]), ...);
        (passes[Copy].quarter(0), ...);
        (passes[Copy].quarter(1), ...);
        (passes[Copy].quarter(2), ...);
        (passes[Copy].quarter(3), ...);
        ((out[Copy * kChunk + i] = passes[Copy].end()), ...);
    }
    for (auto& pass : passes)
        pass.finish();
}

template <typename Stage, int Copies>
__attribute__((flatten, noinline)) void runChunkSse2(Stage* stages, const FloatLanes* in, FloatLanes* out)
{
    runChunk<Stage, false>(stages, in, out, std::make_index_sequence<Copies>{});
}

template <typename Stage, int Copies>
__attribute__((target("avx2"), flatten, noinline)) void runChunkAvx2(Stage* stages, const FloatLanes* in,
                                                                      FloatLanes* out)
{
    runChunk<Stage, true>(stages, in, out, std::make_index_sequence<Copies>{});
}

// ns per frame of one copy, every copy running the whole signal; the best of the passes that
// benchmark's state runs (or of fifty passes without one), after the states have settled.
template <typename Stage, int Copies>
double nsPerFrame(InstructionSet set, benchmark::State* state)
{
    const std::unique_ptr<Stage[]> stages(new Stage[Copies]);
    const std::vector<FloatLanes> signal = testSignal();
    std::vector<FloatLanes> out(static_cast<size_t>(Copies * kChunk));
    const auto pass = [&] {
        for (int c = 0; c < kSignalChunks; ++c) {
            const FloatLanes* in = signal.data() + c * kChunk;
            if (set == InstructionSet::avx2)
                runChunkAvx2<Stage, Copies>(stages.get(), in, out.data());
            else
                runChunkSse2<Stage, Copies>(stages.get(), in, out.data());
        }
        benchmark::DoNotOptimize(out.data());
    };
    // The smoothers and the circuits settle first, as in a host that has been playing for a while.
    for (int warm = 0; warm < 100; ++warm)
        pass();
    double best = 1e30;
    const auto timedPass = [&] {
        const auto begin = std::chrono::steady_clock::now();
        pass();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(end - begin).count());
    };
    if (state) {
        for (auto _ : *state)
            timedPass();
    } else {
        for (int attempt = 0; attempt < 50; ++attempt)
            timedPass();
    }
    return best / (static_cast<double>(kSignalChunks) * kChunk);
}

template <typename Stage>
void BM_Stage(benchmark::State& state)
{
    const InstructionSet set = state.range(0) != 0 ? InstructionSet::avx2 : InstructionSet::sse2;
    // As the processor runs the chain: denormal numbers count as zero.
    const DenormalGuard denormalGuard;
    if (!processorSupports(set)) {
        state.SkipWithError("the processor lacks this instruction set");
        return;
    }
    // The copies run in one loop; one copy's share of that time is the cost of its work.
    const double work = nsPerFrame<Stage, kCopies>(set, nullptr) / kCopies;
    const double measured = nsPerFrame<Stage, 1>(set, &state);
    const double path = Stage::criticalPath().ns();
    const double bound = std::max(path, work);
    state.counters["ns_per_frame"] = measured;
    state.counters["path_ns"] = path;
    state.counters["work_ns"] = work;
    state.counters["bound_ns"] = bound;
    state.counters["over_bound"] = measured / bound;
    state.SetLabel(std::string(Stage::kName) + " (" + instructionSetName(set) + ")");
}

using ClipInferno = KernelStage<kClipInferno>;
using HotValve = KernelStage<kHotValve>;
using Ultracrunch = KernelStage<kUltracrunch>;
using RageClip = KernelStage<kRageClip>;
using Quadrafuzz = KernelStage<kQuadrafuzz>;
using TurboFuzz = KernelStage<kTurboFuzz>;

BENCHMARK_TEMPLATE(BM_Stage, LadderStage)->ArgName("avx2")->Arg(0)->Arg(1)->Iterations(30);
BENCHMARK_TEMPLATE(BM_Stage, ResonantStage)->ArgName("avx2")->Arg(0)->Arg(1)->Iterations(30);
BENCHMARK_TEMPLATE(BM_Stage, ClipInferno)->ArgName("avx2")->Arg(0)->Arg(1)->Iterations(30);
BENCHMARK_TEMPLATE(BM_Stage, HotValve)->ArgName("avx2")->Arg(0)->Arg(1)->Iterations(30);
BENCHMARK_TEMPLATE(BM_Stage, Ultracrunch)->ArgName("avx2")->Arg(0)->Arg(1)->Iterations(30);
BENCHMARK_TEMPLATE(BM_Stage, RageClip)->ArgName("avx2")->Arg(0)->Arg(1)->Iterations(30);
BENCHMARK_TEMPLATE(BM_Stage, Quadrafuzz)->ArgName("avx2")->Arg(0)->Arg(1)->Iterations(30);
BENCHMARK_TEMPLATE(BM_Stage, TurboFuzz)->ArgName("avx2")->Arg(0)->Arg(1)->Iterations(30);

} // namespace
