#pragma once

#include "dsp/SimdLanes.h"

#include <type_traits>
#include <utility>

namespace scorchwire {

// What every distortion algorithm block offers the engine, checked at compile time:
//   void setParam1(float)   the drive, normalised 0 ... 1, taken from the next sample on
//   void setParam2(float)   the second control (its meaning is the algorithm's), 0 ... 1
//   void prepare(double)    the host's rate, at activation: rate-dependent coefficients
//   void process(float*, int)   n samples in place; the engine passes at most 64 (x4 when
//                           oversampled), never a non-finite sample, and replaces any
//                           non-finite result by silence
//   static constexpr bool kOversampled   the engine runs the block at four times the host rate
//   class Run               one call of process() taken apart, so that the engine can run the
//                           block sample by sample beside the chain's other stages:
//                           Run(Kernel&) does the call's set-up and holds the state,
//                           float step(float) takes one sample, store() keeps the state;
//                           process(buffer, n) is exactly a Run, n steps and store()
// Optionally, a block that can run both channels side by side in SIMD lanes offers
//   class PairRun           PairRun(Kernel& left, Kernel& right), FloatLanes step(FloatLanes)
//                           (lane 0 left, lane 1 right), store(); with the results of a Run of each.
//                           It may also run a host sample's four oversampled values as a pipeline,
//                           quarter(current, previous, j) and finish(last) (see ClipInfernoStage).
// and a block's Run may take its sample apart into begin(float), quarter(int) for 0 ... 3 and
// float end() (see QuadrafuzzStage), or come with a WideRun for 256-bit registers; the engine runs
// independent work between the parts. Every form gives the results of process().
template <typename Kernel, typename = void>
struct IsDistortionKernel : std::false_type {};

template <typename Kernel>
struct IsDistortionKernel<
    Kernel,
    std::void_t<decltype(static_cast<void (Kernel::*)(float)>(&Kernel::setParam1)),
                decltype(static_cast<void (Kernel::*)(float)>(&Kernel::setParam2)),
                decltype(static_cast<void (Kernel::*)(double)>(&Kernel::prepare)),
                decltype(static_cast<void (Kernel::*)(float*, int)>(&Kernel::process)),
                std::enable_if_t<std::is_same_v<decltype(Kernel::kOversampled), const bool>>,
                std::enable_if_t<std::is_same_v<decltype(std::declval<typename Kernel::Run&>().step(0.0f)), float>>,
                decltype(std::declval<typename Kernel::Run&>().store()),
                decltype(typename Kernel::Run(std::declval<Kernel&>()))>> : std::true_type {};

template <typename Kernel>
inline constexpr bool kIsDistortionKernel = IsDistortionKernel<Kernel>::value;

template <typename Kernel, typename = void>
struct HasPairPath : std::false_type {};

template <typename Kernel>
struct HasPairPath<
    Kernel,
    std::void_t<std::enable_if_t<std::is_same_v<decltype(std::declval<typename Kernel::PairRun&>().step(FloatLanes{})), FloatLanes>>,
                decltype(std::declval<typename Kernel::PairRun&>().store()),
                decltype(typename Kernel::PairRun(std::declval<Kernel&>(), std::declval<Kernel&>()))>>
    : std::true_type {};

template <typename Kernel>
inline constexpr bool kHasPairPath = HasPairPath<Kernel>::value;

} // namespace scorchwire
