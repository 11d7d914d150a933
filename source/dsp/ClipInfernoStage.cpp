/*
 * Holds the drive smoother and the pre-clipper's high-pass for the clip stage. setSampleRate
 * stores the usable rate and sets the drive and diode-clipper smoothing at the oversampled rate.
 * beginPreClip advances the smoother by one step per call, so in preClip the drive gain and
 * high-pass coefficient change once per buffer, not per sample.
 */
#include "dsp/ClipInfernoStage.h"

#include <algorithm>

namespace scorchwire {

namespace {
constexpr double kSmoothingMs = 4.0;
constexpr float kMinGain = 4.0f;
constexpr float kTone = 0.25f; // fixed tone of the pre-clipper's high-pass
} // namespace

ClipInfernoStage::ClipInfernoStage()
{
    driveSmoother.init(kSmoothingMs, kDesignRate);
}

void ClipInfernoStage::setSampleRate(int fs)
{
    // The rate is kept as an integer.
    rate = static_cast<int>(usableRate(fs));
    // Always at the oversampled rate, whatever the flag says.
    const double smoothingRate = static_cast<double>(kKernelOversampling) * rate;
    driveSmoother.init(kSmoothingMs, smoothingRate);
    diodeClipper.setSmoothingRate(smoothingRate);
}

ClipInfernoStage::PreClipCall ClipInfernoStage::beginPreClip()
{
    const float a = static_cast<float>(driveSmoother.step(drive));
    // The product is 32 times the smoothed drive, floored at 4: drive 0.5 gives 16, any drive
    // below 0.125 gives 4.
    const float g = std::max(kMinGain, static_cast<float>(a * 100.0) * 0.32f);
    const float tune = kTone * static_cast<float>(kTuneSlope) + static_cast<float>(kTuneOffset);
    // The fixed tone's coefficient is scaled from the design rate to the running rate, which is
    // oversampled only when kOversampled is set.
    const double runRate = kOversampled ? static_cast<double>(kKernelOversampling) * rate : rate;
    return {g, static_cast<double>(tune) * kDesignRate / runRate};
}

void ClipInfernoStage::process(float* buffer, int n)
{
    Run run(*this);
    for (int i = 0; i < n; ++i)
        buffer[i] = run.step(buffer[i]);
    run.store();
}

void ClipInfernoStage::preClip(float* buffer, int n)
{
    const PreClipCall call = beginPreClip();
    // One gain and coefficient serve the whole buffer; only the high-pass state advances per
    // sample.
    for (int i = 0; i < n; ++i)
        buffer[i] = preClipSample(call, highPass, buffer[i]);
}

} // namespace scorchwire
