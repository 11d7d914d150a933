#pragma once

#include "dsp/BitReducerStage.h"
#include "dsp/BrutalBillStage.h"
#include "dsp/ClipInfernoStage.h"
#include "dsp/DistortionKernel.h"
#include "dsp/Downsampler4x.h"
#include "dsp/Fuzz.h"
#include "dsp/HotValveStage.h"
#include "dsp/KernelRates.h"
#include "dsp/OverdriveStage.h"
#include "dsp/RageClipStage.h"
#include "dsp/UltracrunchStage.h"
#include "dsp/Upsampler4x.h"
#include "engine/ParameterSnapshot.h"
#include "engine/QuadrafuzzKernel.h"
#include "model/AlgorithmTable.h"

#include <array>
#include <cstdint>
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
    static constexpr int32_t kChunkSize = 64; // the most samples a block is given at once

    // Every block takes the parameter table's default controls.
    AlgorithmBank();

    // Main thread, at activation: every block and the oversampler's channels.
    void prepare(double sampleRate);

    // Hands the changed controls (Param1, Param2, the band drives) to every block, mapped as the
    // algorithm table says, so that a switch finds the new algorithm already set.
    void applyControls(const ParameterSnapshot& controls);

    // Runs the algorithm (an index into the table; others do nothing) over the channels in place,
    // in chunks of kChunkSize.
    void process(int32_t algorithm, float* const* channels, int32_t channelCount, int32_t n);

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
    template <size_t Index>
    void run(float* const* channels, int32_t channelCount, int32_t n);
    template <typename Kernel>
    void runOversampled(Kernel& kernel, int channel, float* samples, int32_t m);

    Blocks blocks;
    Upsampler4x upsampler;
    Downsampler4x downsampler;
    float scratch[2][kChunkSize * kKernelOversampling] = {};
};

} // namespace scorchwire
