#include "dsp/OverdriveStage.h"

#include "dsp/KernelRates.h"

#include <cmath>

namespace scorchwire {

namespace {
constexpr double kSmoothingMs = 4.0;
constexpr double kMakeupPole = 0.999;
constexpr double kMakeupStep = 0.001; // 1 - pole, so the state settles at the power of ten
} // namespace

OverdriveStage::OverdriveStage()
{
    // Set up once at the design rate; a rate change does not re-initialise them.
    driveSmoother.init(kSmoothingMs, kDesignRate);
    mixSmoother.init(kSmoothingMs, kDesignRate);
}

void OverdriveStage::process(float* buffer, int n)
{
    const float a = static_cast<float>(driveSmoother.step(drive));
    const float e = static_cast<float>(mixSmoother.step(mix));
    const double c = 19.0 * a;
    const double target = std::pow(10.0, -0.025 * (c + 1.0)) * kMakeupStep;
    double f = makeup;
    for (int i = 0; i < n; ++i) {
        const double x = buffer[i];
        f = kMakeupPole * f + target;
        const double u = std::fabs(x * e);
        const double w = 100.0 * e * x;
        const double y = x * ((1.0 - e) + f * e * (u + c + 1.0) / (u * c + 1.0 + w * w * 0.0001));
        buffer[i] = static_cast<float>(y);
    }
    makeup = f;
}

} // namespace scorchwire
