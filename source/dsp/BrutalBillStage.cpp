/*
 * Builds a one-cycle sine table in the constructor and a 40 ms drive smoother, and maps tune to a
 * high-pass coefficient at the design rate. A rate change resets the smoother and sets rateRatio,
 * which Run multiplies with tuneCoefficient to keep the high-pass frequency the same at any
 * running rate.
 */
#include "dsp/BrutalBillStage.h"

#include "dsp/KernelRates.h"

#include <cmath>

namespace scorchwire {

namespace {
constexpr double kSmoothingMs = 40.0;

float tuneCoefficientFor(float v)
{
    // A straight-line map from tune 0 ... 1 to the high-pass coefficient at the design rate.
    return static_cast<float>(kTuneSlope) * v + static_cast<float>(kTuneOffset);
}
} // namespace

BrutalBillStage::BrutalBillStage()
{
    driveSmoother.init(kSmoothingMs, kDesignRate);
    const double twoPi = 6.283185307179586;
    for (int i = 0; i < kTableSize; ++i)
        sineTable[i] = static_cast<float>(std::sin(twoPi * i / kTableSize));
}

void BrutalBillStage::setParam2(float v)
{
    tune = v;
    tuneCoefficient = tuneCoefficientFor(v);
}

void BrutalBillStage::setSampleRate(double fs)
{
    const double rate = usableRate(fs);
    driveSmoother.init(kSmoothingMs, rate);
    // kOversampled is false here, so the ratio is the design rate over the host rate.
    rateRatio = kDesignRate / (kOversampled ? kKernelOversampling * rate : rate);
    // Follows the tune control, which a rate change must not lose.
    tuneCoefficient = tuneCoefficientFor(tune);
}

void BrutalBillStage::process(float* buffer, int n)
{
    Run run(*this);
    for (int i = 0; i < n; ++i)
        buffer[i] = run.step(buffer[i]);
    run.store();
}

} // namespace scorchwire
