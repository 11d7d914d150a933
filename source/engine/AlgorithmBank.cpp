#include "engine/AlgorithmBank.h"

#include "engine/FiniteSamples.h"
#include "model/ParameterTable.h"

#include <algorithm>

namespace scorchwire {

namespace {

template <size_t Index>
using KernelAt = std::tuple_element_t<Index, AlgorithmBank::Kernels>;

template <size_t... Index>
constexpr bool everyKernelKeepsTheContract(std::index_sequence<Index...>)
{
    return (kIsDistortionKernel<KernelAt<Index>> && ...);
}

template <size_t... Index>
constexpr bool oversamplingFollowsTheTable(std::index_sequence<Index...>)
{
    return ((KernelAt<Index>::kOversampled == kAlgorithmTable[Index].oversampled) && ...);
}

constexpr auto kEveryAlgorithm = std::make_index_sequence<kNumAlgorithms>{};
static_assert(std::tuple_size_v<AlgorithmBank::Kernels> == kNumAlgorithms, "one block per table entry");
static_assert(everyKernelKeepsTheContract(kEveryAlgorithm), "see dsp/DistortionKernel.h");
static_assert(oversamplingFollowsTheTable(kEveryAlgorithm), "the table says which blocks run at 4x");
static_assert(AlgorithmBank::kChunkSize <= kOversamplingMaxChunk, "the oversampler holds a chunk");
static_assert(AlgorithmBank::kChunkSize <= QuadrafuzzStage::kMaxChunk, "Quadrafuzz takes a chunk");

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
    forEachIndex([&](auto index) { apply(index, std::get<index()>(blocks)); }, kEveryAlgorithm);
}

AlgorithmBank::AlgorithmBank()
{
    upsampler.setChannels(2);
    downsampler.setChannels(2);
    ParameterSnapshot defaults;
    for (const ParameterSpec& spec : kParameterTable) {
        defaults.values[spec.id] = static_cast<float>(spec.defaultValue);
        if (spec.role == ParameterRole::kernelControl)
            defaults.changes |= 1u << spec.id;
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
        constexpr AlgorithmInfo info = kAlgorithmTable[index()];
        for (auto& kernel : kernels) {
            if constexpr (info.param2 != ControlMapping::none)
                if (controls.changed(kDistoParam2))
                    kernel.setParam2(mapControl(info.param2, controls[kDistoParam2]));
            if constexpr (info.param1 != ControlMapping::none)
                if (controls.changed(kDistoParam1))
                    kernel.setParam1(mapControl(info.param1, controls[kDistoParam1]));
            if constexpr (info.bandDrives)
                for (int band = 0; band < QuadrafuzzKernel::kBandCount; ++band)
                    if (controls.changed(kBandDriveIds[band]))
                        kernel.setBandDrive(band, controls[kBandDriveIds[band]]);
        }
    });
}

template <typename Kernel>
void AlgorithmBank::runOversampled(Kernel& kernel, int channel, float* samples, int32_t m)
{
    float* up = scratch[0];
    upsampler.process(channel, up, samples, m);
    kernel.process(up, m * kKernelOversampling);
    replaceNonFinite(up, m * kKernelOversampling);
    downsampler.process(channel, samples, up, m);
}

template <size_t Index>
void AlgorithmBank::run(float* const* channels, int32_t channelCount, int32_t n)
{
    using Kernel = KernelAt<Index>;
    auto& kernels = std::get<Index>(blocks);
    for (int32_t start = 0; start < n; start += kChunkSize) {
        const int32_t m = std::min(kChunkSize, n - start);
        float* left = channels[0] + start;
        if constexpr (kHasPairPath<Kernel>) {
            if (channelCount == 2) {
                // Both channels' blocks side by side; their states are per channel, so this
                // gives what two separate runs give.
                float* right = channels[1] + start;
                if constexpr (Kernel::kOversampled) {
                    upsampler.process(0, scratch[0], left, m);
                    upsampler.process(1, scratch[1], right, m);
                    Kernel::processPair(kernels[0], kernels[1], scratch[0], scratch[1], m * kKernelOversampling);
                    replaceNonFinite(scratch[0], m * kKernelOversampling);
                    replaceNonFinite(scratch[1], m * kKernelOversampling);
                    downsampler.process(0, left, scratch[0], m);
                    downsampler.process(1, right, scratch[1], m);
                } else {
                    Kernel::processPair(kernels[0], kernels[1], left, right, m);
                    replaceNonFinite(left, m);
                    replaceNonFinite(right, m);
                }
                continue;
            }
        }
        for (int32_t c = 0; c < channelCount; ++c) {
            if constexpr (Kernel::kOversampled) {
                runOversampled(kernels[c], c, channels[c] + start, m);
            } else {
                kernels[c].process(channels[c] + start, m);
                replaceNonFinite(channels[c] + start, m);
            }
        }
    }
}

void AlgorithmBank::process(int32_t algorithm, float* const* channels, int32_t channelCount, int32_t n)
{
    forEachIndex(
        [&](auto index) {
            if (algorithm == static_cast<int32_t>(index()))
                run<index()>(channels, channelCount, n);
        },
        kEveryAlgorithm);
}

} // namespace scorchwire
