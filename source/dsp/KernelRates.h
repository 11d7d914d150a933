#pragma once

namespace scorchwire {

// The rate at which the blocks' coefficients were designed; rate-dependent values scale from it,
// and blocks assume it until a host gives its own.
constexpr double kDesignRate = 44100.0;
// Factor by which the engine oversamples the kernels whose kOversampled is set: the factor of the
// 4x up- and downsampler.
constexpr int kKernelOversampling = 4;

// A non-positive rate from the host is taken as the design rate.
inline double usableRate(double rate) { return rate > 0.0 ? rate : kDesignRate; }

} // namespace scorchwire
