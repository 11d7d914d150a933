#pragma once

namespace scorchwire {

// The rate at which the kernels' coefficients were designed; rate-dependent values scale from it.
constexpr double kDesignRate = 44100.0;
// Factor by which the engine oversamples the kernels whose `oversampled` flag is set.
constexpr int kKernelOversampling = 4;

// A non-positive rate from the host is taken as the design rate.
inline double usableRate(double rate) { return rate > 0.0 ? rate : kDesignRate; }

} // namespace scorchwire
