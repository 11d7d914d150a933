#include "dsp/BrutalBillStage.h"

#include "dsp/KernelRates.h"

#include <algorithm>
#include <cmath>

namespace scorchwire {

namespace {
constexpr double kSmoothingMs = 40.0;
constexpr float kMaxFold = 128.0f;
constexpr float kFoldScale = 0.125f;
constexpr double kMinLevel = 0.2;
constexpr int kIndexMask = BrutalBillStage::kTableSize - 1;
constexpr float kJustBelowHalf = 0.49999997f;

float tuneCoefficientFor(float v)
{
    return static_cast<float>(kTuneSlope) * v + static_cast<float>(kTuneOffset);
}

// Nearest table position, halves away from zero, wrapped onto the table (negative phases land
// on its upper half). NaN, which has no integer value, reads entry 0.
int tableIndex(float v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(v + std::copysign(kJustBelowHalf, v)) & kIndexMask;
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
    rateRatio = kDesignRate / (kOversampled ? kKernelOversampling * rate : rate);
    // Follows the tune control, which a rate change must not lose.
    tuneCoefficient = tuneCoefficientFor(tune);
}

void BrutalBillStage::process(float* buffer, int n)
{
    const double k = tuneCoefficient * rateRatio;
    for (int i = 0; i < n; ++i) {
        const float s = static_cast<float>(driveSmoother.step(drive));
        fold = std::clamp(kMaxFold * s * s + 1.0f, 1.0f, kMaxFold) * kFoldScale;
        float level = 1.0f - std::log10(16.0f * s + 1.0f);
        if (level < kMinLevel)
            level = static_cast<float>(kMinLevel);
        const float h = static_cast<float>(highPass.process(k, buffer[i]));
        const float v = h * static_cast<float>(kTableSize) * fold;
        buffer[i] = level * sineTable[tableIndex(v)];
    }
}

} // namespace scorchwire
