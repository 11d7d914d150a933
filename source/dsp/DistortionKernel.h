#pragma once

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
// Optionally, a block that can run both channels side by side offers
//   static void processPair(K& left, K& right, float* leftBuffer, float* rightBuffer, int n)
// with results equal to two separate process calls.
template <typename Kernel, typename = void>
struct IsDistortionKernel : std::false_type {};

template <typename Kernel>
struct IsDistortionKernel<
    Kernel,
    std::void_t<decltype(static_cast<void (Kernel::*)(float)>(&Kernel::setParam1)),
                decltype(static_cast<void (Kernel::*)(float)>(&Kernel::setParam2)),
                decltype(static_cast<void (Kernel::*)(double)>(&Kernel::prepare)),
                decltype(static_cast<void (Kernel::*)(float*, int)>(&Kernel::process)),
                std::enable_if_t<std::is_same_v<decltype(Kernel::kOversampled), const bool>>>>
    : std::true_type {};

template <typename Kernel>
inline constexpr bool kIsDistortionKernel = IsDistortionKernel<Kernel>::value;

template <typename Kernel, typename = void>
struct HasPairPath : std::false_type {};

template <typename Kernel>
struct HasPairPath<Kernel, std::void_t<decltype(static_cast<void (*)(Kernel&, Kernel&, float*, float*, int)>(
                               &Kernel::processPair))>> : std::true_type {};

template <typename Kernel>
inline constexpr bool kHasPairPath = HasPairPath<Kernel>::value;

} // namespace scorchwire
