#include "dsp/RageClipStage.h"

#include "dsp/KernelRates.h"

#include <algorithm>
#include <cmath>

namespace scorchwire {

namespace {
constexpr double kSmoothingAtDesignRateMs = 4.0;
constexpr double kSmoothingMs = 40.0;
constexpr float kMinGain = 4.0f;
constexpr float kClipLevel = 0.8f;
constexpr float kOutputGain = 0.25f;

// Odd rational saturator: slope 0.9983 at 0, tending to +-1.0048.
double saturate(double e)
{
    const double a = std::fabs(e);
    const double q = e * e;
    const double num = e * ((0.88080249764587 * a + 0.940350192593669) * q + 2.42262961841169 * a
                            + 2.39304178773957);
    const double den = std::fabs(e + 0.876604976262445 * e * a) * (q + 2.36431790907668)
                       + 2.39707251423435;
    return num / den;
}
} // namespace

RageClipStage::RageClipStage()
{
    driveSmoother.init(kSmoothingAtDesignRateMs, kDesignRate);
}

void RageClipStage::setParam2(float v)
{
    tuneCoefficient = kTuneSlope * v + kTuneOffset;
}

void RageClipStage::setSampleRate(double fs)
{
    rate = usableRate(fs);
    // At the host rate although the kernel runs oversampled: the ramp is four times shorter.
    driveSmoother.init(kSmoothingMs, rate);
    highPass.reset();
}

void RageClipStage::process(float* buffer, int n)
{
    const double runRate = kOversampled ? rate * kKernelOversampling : rate;
    const double k = tuneCoefficient * kDesignRate / runRate;
    for (int i = 0; i < n; ++i) {
        const float s = static_cast<float>(driveSmoother.step(drive));
        const float g = std::max(kMinGain, 100.0f * s);
        const float e = static_cast<float>(highPass.process(k, buffer[i])) * g;
        const float y = std::clamp(static_cast<float>(saturate(e)), -kClipLevel, kClipLevel);
        buffer[i] = y * kOutputGain;
    }
}

} // namespace scorchwire
