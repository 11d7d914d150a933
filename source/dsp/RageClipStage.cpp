#include "dsp/RageClipStage.h"

#include "dsp/KernelRates.h"

namespace scorchwire {

namespace {
constexpr double kSmoothingAtDesignRateMs = 4.0;
constexpr double kSmoothingMs = 40.0;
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
    Run run(*this);
    for (int i = 0; i < n; ++i)
        buffer[i] = run.step(buffer[i]);
    run.store();
}

} // namespace scorchwire
