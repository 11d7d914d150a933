/*
 * Checks at compile time that the kernel tuple matches the algorithm table. Every kernel pair is
 * driven through a compile-time loop over the algorithm indices. The constructor sets up stereo
 * converters and pushes the table's defaults through applyControls with every kernel-control bit
 * marked. prepare clears the converters and prepares each block. applyControls then forwards only
 * the controls marked as changed.
 */
#include "engine/AlgorithmBank.h"

#include "model/ParameterTable.h"

#include <algorithm>

namespace scorchwire {

namespace {

template <size_t Index>
using KernelAt = AlgorithmBank::KernelAt<Index>;

template <size_t... Index>
constexpr bool everyKernelKeepsTheContract(std::index_sequence<Index...>)
{
    // The fold is true only if every kernel type meets the kernel contract.
    return (kIsDistortionKernel<KernelAt<Index>> && ...);
}

template <size_t... Index>
constexpr bool oversamplingFollowsTheTable(std::index_sequence<Index...>)
{
    // Ties each type's kOversampled flag to the table entry at the same index.
    return ((KernelAt<Index>::kOversampled == kAlgorithmTable[Index].oversampled) && ...);
}

constexpr auto kEveryAlgorithm = std::make_index_sequence<kNumAlgorithms>{};
static_assert(std::tuple_size_v<AlgorithmBank::Kernels> == kNumAlgorithms, "one block per table entry");
static_assert(everyKernelKeepsTheContract(kEveryAlgorithm), "see dsp/DistortionKernel.h");
static_assert(oversamplingFollowsTheTable(kEveryAlgorithm), "the table says which blocks run at 4x");
static_assert(AlgorithmBank::kChunkSize <= QuadrafuzzStage::kMaxChunk, "Quadrafuzz takes a chunk");

// Expands apply once per index, in order, each time with a distinct integral_constant type, so the
// callee can use the index as a constant.
template <typename Apply, size_t... Index>
void forEachIndex(Apply&& apply, std::index_sequence<Index...>)
{
    (apply(std::integral_constant<size_t, Index>{}), ...);
}

constexpr int32_t kBandDriveIds[QuadrafuzzKernel::kBandCount] = {kQuadLowDrive, kQuadLowMidDrive,
                                                                 kQuadHighMidDrive, kQuadHighDrive};

} // namespace

template <typename Apply>
void AlgorithmBank::forEachAlgorithm(Apply&& apply)
{
    // index() is a constant expression, so it can select the tuple element.
    forEachIndex([&](auto index) { apply(index, std::get<index()>(blocks)); }, kEveryAlgorithm);
}

AlgorithmBank::AlgorithmBank()
{
    upsampler.setChannels(2);
    downsampler.setChannels(2);
    ParameterSnapshot defaults;
    for (const ParameterSpec& parameter : kParameterTable) {
        defaults.values[parameter.id] = static_cast<float>(parameter.defaultValue);
        if (parameter.role == ParameterRole::kernelControl)
            defaults.changes |= 1u << parameter.id;
    }
    applyControls(defaults);
}

void AlgorithmBank::prepare(double sampleRate)
{
    upsampler.reset();
    downsampler.reset();
    forEachAlgorithm([&](auto, auto& kernels) {
        for (auto& kernel : kernels)
            kernel.prepare(sampleRate);
    });
}

void AlgorithmBank::applyControls(const ParameterSnapshot& controls)
{
    forEachAlgorithm([&](auto index, auto& kernels) {
        // Being constexpr lets the if constexpr tests below drop the calls for an algorithm whose
        // mapping is none, so its kernel needs no matching setter.
        constexpr AlgorithmInfo info = kAlgorithmTable[index()];
        for (auto& kernel : kernels) {
            if constexpr (info.param2 != ControlMapping::none)
                if (controls.changed(kDistoParam2))
                    kernel.setParam2(mapControl(info.param2, controls[kDistoParam2]));
            if constexpr (info.param1 != ControlMapping::none)
                if (controls.changed(kDistoParam1))
                    kernel.setParam1(mapControl(info.param1, controls[kDistoParam1]));
            // Only algorithms with band drives receive them, as raw 0 ... 1 values without
            // mapping.
            if constexpr (info.bandDrives)
                for (int band = 0; band < QuadrafuzzKernel::kBandCount; ++band)
                    if (controls.changed(kBandDriveIds[band]))
                        kernel.setBandDrive(band, controls[kBandDriveIds[band]]);
        }
    });
}

} // namespace scorchwire
