#include "dsp/ClipInfernoStage.h"

#include "dsp/KernelRates.h"

#include <algorithm>

namespace scorchwire {

namespace {
constexpr double kSmoothingMs = 4.0;
constexpr float kMinGain = 4.0f;
constexpr float kClipLevel = 0.8f;
constexpr float kPreClipOutputGain = 0.25f;
constexpr float kTone = 0.25f; // fixed tone of the pre-clipper's high-pass
} // namespace

ClipInfernoStage::ClipInfernoStage()
{
    driveSmoother.init(kSmoothingMs, kDesignRate);
}

void ClipInfernoStage::setSampleRate(int fs)
{
    rate = static_cast<int>(usableRate(fs));
    // Always at the oversampled rate, whatever the flag says.
    const double smoothingRate = static_cast<double>(kKernelOversampling) * rate;
    driveSmoother.init(kSmoothingMs, smoothingRate);
    diodeClipper.setSmoothingRate(smoothingRate);
}

void ClipInfernoStage::process(float* buffer, int n)
{
    preClip(buffer, n);
    diodeClipper.process(buffer, n);
}

void ClipInfernoStage::processPair(ClipInfernoStage& left, ClipInfernoStage& right,
                                   float* leftBuffer, float* rightBuffer, int n)
{
    left.preClip(leftBuffer, n);
    right.preClip(rightBuffer, n);
    DiodeClipperModel::processPair(left.diodeClipper, right.diodeClipper, leftBuffer, rightBuffer, n);
}

void ClipInfernoStage::preClip(float* buffer, int n)
{
    const float a = static_cast<float>(driveSmoother.step(drive));
    const float g = std::max(kMinGain, static_cast<float>(a * 100.0) * 0.32f);
    const float tune = kTone * static_cast<float>(kTuneSlope) + static_cast<float>(kTuneOffset);
    const double runRate = kOversampled ? static_cast<double>(kKernelOversampling) * rate : rate;
    const double k = static_cast<double>(tune) * kDesignRate / runRate;
    for (int i = 0; i < n; ++i) {
        const float h = static_cast<float>(highPass.process(k, buffer[i]));
        buffer[i] = std::clamp(h * g, -kClipLevel, kClipLevel) * kPreClipOutputGain;
    }
}

} // namespace scorchwire
