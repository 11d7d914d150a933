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
    Interpolator interpolator(*this);
    for (int i = 0; i < n; ++i)
        interpolator.step(gain * in[i], out + kFactor * i);
    interpolator.store();
}

void PolyphaseFirResampler::decimate(const float* in, float* out, int n)
{
    Decimator decimator(*this);
    for (int i = 0; i < n; ++i)
        out[i] = decimator.step(in + kFactor * i);
    decimator.store();
}

} // namespace scorchwire
