#include "dsp/HotValveStage.h"

#include "dsp/KernelRates.h"

#include <cmath>

namespace scorchwire {

namespace {
constexpr double kDriveSmoothingMs = 4.0;
constexpr double kMixSmoothingAtDesignRateMs = 4.0;
constexpr double kMixSmoothingMs = 20.0;
constexpr double kBias = 0.0; // no control reaches it
constexpr double kStatePole = 0.99;
constexpr double kStateStep = 0.01;
// Make-up gain 1 - 3/4 log100(1 + 100 a): as the drive a raises the input gain from +3 to +35 dB
// the output falls by three quarters (about 12 dB) on a logarithmic law, which keeps a sine's level
// near that of the undriven curve. The slope is 0.75 / ln 100.
constexpr double kCompensationSlope = 0.16286043071371942;
constexpr double kOutputScale = 0.7692307692307692; // 1 / 1.3
// Largest exponent evaluated directly; beyond it e^u would overflow (and inf/inf give NaN), so
// numerator and denominator are both scaled by e^-|u|. With the fixed bias, s >= 1 and |p| <= |u|.
constexpr double kExpSafeLimit = 700.0;

double valveCurve(double u, double p, double s)
{
    if (std::fabs(u) * s <= kExpSafeLimit) {
        // e^-u as 1 / e^u: the sum cannot cancel, so this moves the denominator by at most one
        // unit in the last place of the double, and saves an exponential per sample.
        const double grow = std::exp(u);
        return (std::exp(p) - std::exp(-u * s)) * kOutputScale / ((grow + 1.0 / grow) * s);
    }
    const double scale = std::fabs(u);
    return (std::exp(p - scale) - std::exp(-u * s - scale)) * kOutputScale
           / ((std::exp(u - scale) + std::exp(-u - scale)) * s);
}
} // namespace

HotValveStage::HotValveStage()
{
    driveSmoother.init(kDriveSmoothingMs, kDesignRate);
    mixSmoother.init(kMixSmoothingAtDesignRateMs, kDesignRate);
}

void HotValveStage::setSampleRate(int fs)
{
    const double base = usableRate(fs);
    const double r = kOversampled ? kKernelOversampling * base : base;
    driveSmoother.init(kDriveSmoothingMs, r);
    mixSmoother.init(kMixSmoothingMs, r);
}

void HotValveStage::updateShape()
{
    const double G = std::pow(10.0, 0.05 * levelDb);
    const double B = biasState;
    const double below = B < 0.5 ? 1.0 : 0.0;
    gain = G;
    spread = std::fabs(B - 0.5) * 0.5 / G + 1.0;
    positiveScale = (0.5 * B - 0.25) * below / G + 1.0;
    shapedLevelDb = levelDb;
    shapedBias = B;
}

void HotValveStage::process(float* buffer, int n)
{
    const float a = static_cast<float>(driveSmoother.step(drive));
    gc = static_cast<float>(1.0 - kCompensationSlope * std::log(100.0 * a + 1.0));
    const double k1 = (32.0 * a + 3.0) * kStateStep;
    const double k2 = kBias * kStateStep;
    for (int i = 0; i < n; ++i) {
        const float x = buffer[i];
        const float m = static_cast<float>(mixSmoother.step(mix));
        const float dry = (1.0f - m) * x;
        levelDb = kStatePole * levelDb + k1;
        biasState = kStatePole * biasState + k2;
        if (!(levelDb == shapedLevelDb && biasState == shapedBias))
            updateShape();
        const double u = x * gain;
        const double p = positiveScale * u;
        const float y = static_cast<float>(valveCurve(u, p, spread));
        buffer[i] = y * (m * gc) + dry;
    }
}

} // namespace scorchwire
