/*
 * Maps control values to integer steps and runs the per-sample loop for mono or for linked stereo.
 * setControl keeps each raw value beside its step. Run's constructor reads the steps once, so the
 * limiter and saturation settings hold for a whole process() call. store() carries the amount
 * smoother and the limiter gain into the next call.
 */
#include "dsp/PunchStage.h"

#include <cmath>
#include <limits>

namespace scorchwire {

namespace {

constexpr double kAmountSmoothingMs = 2.0;
// Above this ratio step the limiter's slope is 0 (an infinite ratio).
constexpr std::int32_t kMaxFiniteRatioStep = 15;
constexpr float kControlScale[] = {128.0f, 128.0f, 16.0f, 128.0f, 128.0f, 1.0f};

// Truncation toward zero that stays defined for values beyond the int32 range.
std::int32_t truncateToStep(double value)
{
    constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (std::isnan(value))
        return 0;
    // Clamping to the int32 range before the cast keeps the conversion defined: 1e12 becomes
    // 2147483647 and -3.7 becomes -3.
    return static_cast<std::int32_t>(std::fmax(-kLimit, std::fmin(value, kLimit)));
}

} // namespace

void PunchStage::init(int sampleRate)
{
    rate = sampleRate > 0 ? sampleRate : kDefaultRate;
    limiterGain = 1.0f;
    for (int i = 0; i < kNumControls; ++i) {
        control[i] = kDefaultControl[i];
        steps[i] = kDefaultSteps[i];
    }
    amountSmoother.init(kAmountSmoothingMs, static_cast<double>(rate));
}

void PunchStage::setControl(int index, float value)
{
    if (index < 0 || index >= kNumControls)
        return;
    control[index] = value;
    // Saturation is only a flag. Other controls are scaled and truncated, so threshold 0.3 gives
    // 38.4, stored as step 38, a threshold of 38/128.
    if (index == kSaturation)
        steps[index] = value > 0.5f ? 1 : 0;
    else
        steps[index] = truncateToStep(static_cast<double>(kControlScale[index] * value));
}

PunchStage::Run::Run(PunchStage& stage, int channels)
    : owner(stage), mono(channels < 2), limiting(stage.steps[kRatio] != 0), saturating(stage.steps[kSaturation] != 0),
      smoother(stage.amountSmoother), limiterGain(stage.limiterGain)
{
    if (limiting) {
        threshold = stage.steps[kThreshold] / 128.0;
        // Ratio step 3 gives slope 1/4. Step 16 gives slope 0, which pulls every peak down to the
        // threshold.
        slope = stage.steps[kRatio] <= kMaxFiniteRatioStep ? 1.0 / (stage.steps[kRatio] + 1.0) : 0.0;
        // step() multiplies by 1000, so each sample moves the gain 1000/((ms + 1) × rate) of the
        // way to its target.
        attackDivisor = (stage.steps[kAttack] + 1.0) * stage.rate;
        releaseDivisor = (stage.steps[kRelease] + 1.0) * stage.rate;
    }
}

void PunchStage::process(float* left, float* right, int n)
{
    const bool mono = right == nullptr || right == left;
    Run run(*this, mono ? 1 : 2);
    for (int i = 0; i < n; ++i) {
        const FloatLanes y = run.step(FloatLanes{left[i], mono ? left[i] : right[i], 0.0f, 0.0f});
        left[i] = y[0];
        if (!mono)
            right[i] = y[1];
    }
    run.store();
}

} // namespace scorchwire
