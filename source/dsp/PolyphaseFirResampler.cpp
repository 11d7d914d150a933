#include "dsp/PolyphaseFirResampler.h"

#include <algorithm>
#include <cmath>

namespace scorchwire {

namespace {

constexpr double kPi = 3.141592653589793;
// Cut-off parameter of the sinc: 0.5 puts the cut-off at a quarter of the base sample rate.
constexpr double kCutoff = 0.5;
constexpr double kKaiserBeta = 6.4;

// Modified Bessel function of the first kind, order 0 (Abramowitz and Stegun 9.8.1 and 9.8.2).
double besselI0(double z)
{
    const double az = std::fabs(z);
    if (az < 3.75) {
        const double t = (z / 3.75) * (z / 3.75);
        return 1.0
            + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813)))));
    }
    const double t = 3.75 / az;
    return (std::exp(az) / std::sqrt(az))
        * (0.39894228
            + t * (0.01328592
                + t * (0.00225319
                    + t * (-0.00157565
                        + t * (0.00916281
                            + t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377))))))));
}

// Kaiser-windowed sinc, normalised to unit sum.
std::array<double, PolyphaseFirResampler::kTapCount> designPrototype()
{
    constexpr int taps = PolyphaseFirResampler::kTapCount;
    constexpr int factor = PolyphaseFirResampler::kFactor;
    std::array<double, taps> h{};

    // The sines of the equally spaced sinc arguments come from the two-term recurrence
    // sin(t + d) = 2 cos(d) sin(t) - sin(t - d), seeded with the two arguments before the first tap.
    const double step = kPi * kCutoff / factor;
    const double twoCosStep = 2.0 * std::cos(step);
    double sineBeforePrevious = std::sin(-4.25 * kPi * kCutoff);
    double sinePrevious = std::sin(-4.125 * kPi * kCutoff);
    for (int i = 0; i < taps; ++i) {
        const double sine = twoCosStep * sinePrevious - sineBeforePrevious;
        sineBeforePrevious = sinePrevious;
        sinePrevious = sine;
        const double theta = kPi * kCutoff * (i - taps / 2) / factor;
        h[i] = std::fabs(theta) < 1e-9 ? 1.0 : sine / theta;
    }

    const double windowNorm = besselI0(kKaiserBeta);
    for (int i = 0; i < taps; ++i) {
        const double x = (i - (taps - 1) / 2.0) * 2.0 / (taps - 1);
        h[i] *= besselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - x * x))) / windowNorm;
    }

    double sum = 0.0;
    for (double tap : h)
        sum += tap;
    for (double& tap : h)
        tap /= sum;
    return h;
}

} // namespace

PolyphaseFirResampler::PolyphaseFirResampler()
{
    const std::array<double, kTapCount> h = designPrototype();
    for (int i = 0; i < kTapCount; ++i) {
        decimatorTaps[i] = static_cast<float>(h[i]);
        interpolatorTaps[i] = static_cast<float>(kFactor * h[i]);
        reversedDecimatorTaps[kTapCount - 1 - i] = decimatorTaps[i];
    }
}

void PolyphaseFirResampler::clear()
{
    interpolatorHistory.fill(0.0f);
    decimatorHistory.fill(0.0f);
}

void PolyphaseFirResampler::interpolate(const float* in, float gain, float* out, int n)
{
    for (int start = 0; start < n; start += kBlock)
        interpolateBlock(in + start, gain, out + kFactor * start, std::min(kBlock, n - start));
}

void PolyphaseFirResampler::decimate(const float* in, float* out, int n)
{
    for (int start = 0; start < n; start += kBlock)
        decimateBlock(in + kFactor * start, out + start, std::min(kBlock, n - start));
}

void PolyphaseFirResampler::interpolateBlock(const float* in, float gain, float* out, int n)
{
    constexpr int historyLength = kTapsPerPhase - 1;
    float window[historyLength + kBlock];
    std::copy(interpolatorHistory.begin(), interpolatorHistory.end(), window);
    for (int i = 0; i < n; ++i)
        window[historyLength + i] = gain * in[i];

    for (int i = 0; i < n; ++i) {
        // newest[-k] is the input k samples before input i.
        const float* newest = window + historyLength + i;
        float phases[kFactor] = {};
        for (int k = 0; k < kTapsPerPhase; ++k) {
            const float x = newest[-k];
            const float* taps = &interpolatorTaps[kFactor * k];
            for (int phase = 0; phase < kFactor; ++phase)
                phases[phase] += x * taps[phase];
        }
        std::copy(phases, phases + kFactor, out + kFactor * i);
    }
    std::copy(window + n, window + n + historyLength, interpolatorHistory.begin());
}

void PolyphaseFirResampler::decimateBlock(const float* in, float* out, int n)
{
    constexpr int historyLength = kTapCount - 1;
    float window[historyLength + kFactor * kBlock];
    std::copy(decimatorHistory.begin(), decimatorHistory.end(), window);
    std::copy(in, in + kFactor * n, window + historyLength);

    // Partial sums over every eighth tap run as independent lanes instead of one long chain.
    constexpr int lanes = 8;
    for (int i = 0; i < n; ++i) {
        // The window of output i ends at oversampled value kFactor * i.
        const float* oldest = window + kFactor * i;
        float partial[lanes] = {};
        for (int j = 0; j < kTapCount; j += lanes)
            for (int lane = 0; lane < lanes; ++lane)
                partial[lane] += oldest[j + lane] * reversedDecimatorTaps[j + lane];
        out[i] = ((partial[0] + partial[1]) + (partial[2] + partial[3]))
            + ((partial[4] + partial[5]) + (partial[6] + partial[7]));
    }
    std::copy(window + kFactor * n, window + kFactor * n + historyLength, decimatorHistory.begin());
}

} // namespace scorchwire
