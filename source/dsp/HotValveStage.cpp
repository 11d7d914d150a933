#include "dsp/HotValveStage.h"

#include "dsp/KernelRates.h"

#include <cmath>

namespace scorchwire {

namespace {
constexpr double kDriveSmoothingMs = 4.0;
constexpr double kMixSmoothingAtDesignRateMs = 4.0;
constexpr double kMixSmoothingMs = 20.0;
constexpr double kBias = 0.0; // no control reaches it
constexpr double kStateStep = 0.01;
// Make-up gain 1 - 3/4 log100(1 + 100 a): as the drive a raises the input gain from +3 to +35 dB
// the output falls by three quarters (about 12 dB) on a logarithmic law, which keeps a sine's level
// near that of the undriven curve. The slope is 0.75 / ln 100.
constexpr double kCompensationSlope = 0.16286043071371942;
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

HotValveStage::Run::Run(HotValveStage& stage) : owner(stage)
{
    const float a = static_cast<float>(stage.driveSmoother.step(stage.drive));
    stage.gc = static_cast<float>(1.0 - kCompensationSlope * std::log(100.0 * a + 1.0));
    k1 = (32.0 * a + 3.0) * kStateStep;
    k2 = kBias * kStateStep;
}

void HotValveStage::process(float* buffer, int n)
{
    Run run(*this);
    for (int i = 0; i < n; ++i)
        buffer[i] = run.step(buffer[i]);
    run.store();
}

} // namespace scorchwire
