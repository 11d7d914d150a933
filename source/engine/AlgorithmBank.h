#pragma once

#include "dsp/BitReducerStage.h"
#include "dsp/BrutalBillStage.h"
#include "dsp/ClipInfernoStage.h"
#include "dsp/DistortionKernel.h"
#include "dsp/Downsampler4x.h"
#include "dsp/Fuzz.h"
#include "dsp/HalfBandAllpassStage.h"
#include "dsp/HotValveStage.h"
#include "dsp/KernelRates.h"
#include "dsp/OverdriveStage.h"
#include "dsp/RageClipStage.h"
#include "dsp/SimdLanes.h"
#include "dsp/UltracrunchStage.h"
#include "dsp/Upsampler4x.h"
#include "engine/ParameterSnapshot.h"
#include "engine/QuadrafuzzKernel.h"
#include "model/AlgorithmTable.h"

#include <array>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <tuple>
#include <utility>

namespace scorchwire {

// The nine distortion algorithms, one block per channel each, in the order of the algorithm
// table; the engine selects one per block. Those the table marks as oversampled run inside the
// 4x up- and downsampler.
class AlgorithmBank {
public:
    using Kernels = std::tuple<OverdriveStage, ClipInfernoStage, HotValveStage, UltracrunchStage,
                               BitReducerStage, Fuzz, RageClipStage, BrutalBillStage, QuadrafuzzKernel>;
    template <size_t Index>
    using KernelAt = std::tuple_element_t<Index, Kernels>;
    static constexpr int32_t kChunkSize = 64; // the most samples a kernel's call is given
    // The index of no algorithm (a selector value outside the list): the signal passes unchanged.
    static constexpr size_t kNone = kNumAlgorithms;

    // Every block takes the parameter table's default controls.
    AlgorithmBank();

    // Main thread, at activation: every block and the oversampler's channels.
    void prepare(double sampleRate);

    // Hands the changed controls (Param1, Param2, the band drives) to every block, mapped as the
    // algorithm table says, so that a switch finds the new algorithm already set.
    void applyControls(const ParameterSnapshot& controls);

    // One algorithm (an index into the table) over one or two channels (lanes 0 and 1), one sample
    // at a time for a run of samples of one block: construct (the converters' states into
    // registers), then per chunk of up to kChunkSize samples a Chunk (the kernel's call, as the
    // block's process() would be called) stepped per sample, and store(). A non-finite kernel
    // result becomes silence (before the downsampler when oversampled). Index kNone passes the
    // signal. Wide: the loop runs with 256-bit registers, and a kernel that offers a WideRun for
    // them uses it.
    template <size_t Index, int Channels, bool Wide>
    class Lanes;

private:
    template <typename Tuple>
    struct TwoOfEach;
    template <typename... Kernel>
    struct TwoOfEach<std::tuple<Kernel...>> {
        using type = std::tuple<std::array<Kernel, 2>...>;
    };
    using Blocks = TwoOfEach<Kernels>::type;

    // Calls apply(index, blocks) for every algorithm, index as a std::integral_constant.
    template <typename Apply>
    void forEachAlgorithm(Apply&& apply);

    Blocks blocks;
    Upsampler4x upsampler;
    Downsampler4x downsampler;
};

namespace detail {

// std::isfinite per lane: anything else becomes 0.
inline FloatLanes finiteOrSilence(FloatLanes x)
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    const FloatLanes magnitude = reinterpret_cast<FloatLanes>(reinterpret_cast<BitsQuad>(x) & 0x7fffffffu);
    return magnitude <= kLargest ? x : FloatLanes{};
}

// Whether a kernel's PairRun runs a host sample's four oversampled values as a pipeline (quarter()
// and finish(), see ClipInfernoStage::PairRun).
template <typename Run, typename = void>
struct RunsQuarters : std::false_type {};
template <typename Run>
struct RunsQuarters<Run, std::void_t<decltype(std::declval<Run&>().quarter(std::declval<FloatLanes (&)[4]>(),
                                                                           std::declval<FloatLanes (&)[4]>(), 0))>>
    : std::true_type {};

// The Run a kernel offers for the loop's registers: its WideRun for 256-bit registers, where it has one.
template <typename Kernel, bool Wide, typename = void>
struct RunFor {
    using type = typename Kernel::Run;
};
template <typename Kernel>
struct RunFor<Kernel, true, std::void_t<typename Kernel::WideRun>> {
    using type = typename Kernel::WideRun;
};

// A kernel's calls for one or two channels: a Run per channel, or one PairRun for both. quarter(j)
// takes value j of the current host sample (or, at the host rate, the sample in quarter 0); a
// pipelined PairRun also completes the sample before. finish() completes the last sample.
template <typename Kernel, int Channels, bool Wide, bool Paired = Channels == 2 && kHasPairPath<Kernel>>
class KernelCalls;

// Whether a kernel's Run takes its host-rate sample apart into begin(), quarters and end() (see
// QuadrafuzzStage::Run).
template <typename Run, typename = void>
struct SplitsSamples : std::false_type {};
template <typename Run>
struct SplitsSamples<Run, std::void_t<decltype(std::declval<Run&>().quarter(0))>> : std::true_type {};

template <typename Kernel, bool Wide>
class KernelCalls<Kernel, 1, Wide, false> {
    using Run = typename RunFor<Kernel, Wide>::type;

public:
    static constexpr bool kTakesQuarters = SplitsSamples<Run>::value;

    explicit KernelCalls(std::array<Kernel, 2>& kernels) : run(kernels[0]) {}
    FloatLanes step(FloatLanes x) { return FloatLanes{run.step(x[0]), 0.0f, 0.0f, 0.0f}; }

    void quarter(FloatLanes (&current)[4], FloatLanes (&)[4], int j)
    {
        if (j == 0)
            run.begin(current[0][0]);
        run.quarter(j);
        if (j == 3)
            current[0] = FloatLanes{run.end(), 0.0f, 0.0f, 0.0f};
    }
    void finish(FloatLanes (&)[4]) {}
    void store() { run.store(); }

private:
    Run run;
};

template <typename Kernel, bool Wide>
class KernelCalls<Kernel, 2, Wide, false> {
    using Run = typename RunFor<Kernel, Wide>::type;

public:
    static constexpr bool kTakesQuarters = SplitsSamples<Run>::value;

    explicit KernelCalls(std::array<Kernel, 2>& kernels) : left(kernels[0]), right(kernels[1]) {}
    FloatLanes step(FloatLanes x) { return FloatLanes{left.step(x[0]), right.step(x[1]), 0.0f, 0.0f}; }

    void quarter(FloatLanes (&current)[4], FloatLanes (&)[4], int j)
    {
        if (j == 0) {
            left.begin(current[0][0]);
            right.begin(current[0][1]);
        }
        left.quarter(j);
        right.quarter(j);
        if (j == 3)
            current[0] = FloatLanes{left.end(), right.end(), 0.0f, 0.0f};
    }
    void finish(FloatLanes (&)[4]) {}

    void store()
    {
        left.store();
        right.store();
    }

private:
    Run left;
    Run right;
};

template <typename Kernel, bool Wide>
class KernelCalls<Kernel, 2, Wide, true> {
public:
    static constexpr bool kTakesQuarters = RunsQuarters<typename Kernel::PairRun>::value;

    explicit KernelCalls(std::array<Kernel, 2>& kernels) : pair(kernels[0], kernels[1]) {}
    FloatLanes step(FloatLanes x) { return pair.step(x); }
    void quarter(FloatLanes (&current)[4], FloatLanes (&previous)[4], int j) { pair.quarter(current, previous, j); }
    void finish(FloatLanes (&last)[4]) { pair.finish(last); }
    void store() { pair.store(); }

private:
    typename Kernel::PairRun pair;
};

template <typename Calls, typename = void>
struct TakesQuarters : std::false_type {};
template <typename Calls>
struct TakesQuarters<Calls, std::enable_if_t<Calls::kTakesQuarters>> : std::true_type {};

// Stands in for the converters of a kernel that runs at the host rate.
struct NoConverter {
    NoConverter(OversamplingChannels&, int) {}
    void store() const {}
};

} // namespace detail

template <size_t Index, int Channels, bool Wide>
class AlgorithmBank::Lanes {
    using Kernel = KernelAt<Index>;
    using Converter = std::conditional_t<Kernel::kOversampled, OversamplingLanes<Channels>, detail::NoConverter>;

public:
    // A sample in the kernel's hands: its four values at the oversampled rate, or the one sample of
    // a kernel that runs at the host rate (value 0).
    using Values = FloatLanes[kKernelOversampling];
    static constexpr int kQuarters = kKernelOversampling;

    explicit Lanes(AlgorithmBank& bank) : kernels(std::get<Index>(bank.blocks)), up(bank.upsampler, 0), down(bank.downsampler, 0) {}

    void upsample(FloatLanes x, Values& values)
    {
        if constexpr (Kernel::kOversampled)
            up.upsample(x, values);
        else
            values[0] = x;
    }

    // The kernel's results back to one sample; a non-finite result becomes silence first.
    FloatLanes downsample(Values& values)
    {
        if constexpr (Kernel::kOversampled) {
            for (FloatLanes& value : values)
                value = detail::finiteOrSilence(value);
            return down.downsample(values);
        } else {
            return detail::finiteOrSilence(values[0]);
        }
    }

    // The kernel's call for one chunk: construct, run each sample's quarters 0 ... 3 in order, then
    // finish() after the chunk's last sample, and store(). An oversampled kernel takes one of its
    // four values per quarter, another kernel its sample in the first, so that a caller can place
    // independent work between the quarters. A pipelined kernel completes the sample before in the
    // quarters (previous), and the chunk's last sample in finish().
    class Chunk {
    public:
        explicit Chunk(Lanes& lanes) : calls(lanes.kernels) {}

        void quarter(Values& current, Values& previous, int j)
        {
            if constexpr (detail::TakesQuarters<Calls>::value)
                calls.quarter(current, previous, j);
            else if (Kernel::kOversampled || j == 0)
                current[j] = calls.step(current[j]);
        }

        void finish(Values& last)
        {
            if constexpr (detail::TakesQuarters<Calls>::value)
                calls.finish(last);
        }

        void store() { calls.store(); }

    private:
        using Calls = detail::KernelCalls<Kernel, Channels, Wide>;
        Calls calls;
    };

    void store() const
    {
        up.store();
        down.store();
    }

private:
    std::array<Kernel, 2>& kernels;
    Converter up;
    Converter down;
};

template <int Channels, bool Wide>
class AlgorithmBank::Lanes<AlgorithmBank::kNone, Channels, Wide> {
public:
    using Values = FloatLanes[kKernelOversampling];
    static constexpr int kQuarters = kKernelOversampling;

    explicit Lanes(AlgorithmBank&) {}
    void upsample(FloatLanes x, Values& values) { values[0] = x; }
    FloatLanes downsample(const Values& values) { return values[0]; }

    class Chunk {
    public:
        explicit Chunk(Lanes&) {}
        void quarter(Values&, Values&, int) {}
        void finish(Values&) {}
        void store() {}
    };

    void store() const {}
};

} // namespace scorchwire
