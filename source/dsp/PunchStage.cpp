#include "dsp/PunchStage.h"

#include <cmath>
#include <limits>

namespace scorchwire {

namespace {

constexpr double kAmountSmoothingMs = 2.0;
constexpr double kAmountSteps = 128.0;
constexpr double kGainStep = 1.0 / 64.0;
// The amount smoother only approaches its target, so 128 x amount settles a hair below a
// whole step (127.9999999999999 for amount 1). Counting that hair as reached lets the settled
// gain land on its step: amount 1 gives 3, 0.5 gives 2, 1/128 gives 1 + 1/64.
constexpr double kStepReachTolerance = 1e-6;
// Above this ratio step the limiter's slope is 0 (an infinite ratio).
constexpr std::int32_t kMaxFiniteRatioStep = 15;
constexpr double kMsPerSecond = 1000.0;
constexpr float kControlScale[] = {128.0f, 128.0f, 16.0f, 128.0f, 128.0f, 1.0f};

// Truncation toward zero that stays defined for values beyond the int32 range.
std::int32_t truncateToStep(double value)
{
    constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (std::isnan(value))
        return 0;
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
    if (index == kSaturation)
        steps[index] = value > 0.5f ? 1 : 0;
    else
        steps[index] = truncateToStep(static_cast<double>(kControlScale[index] * value));
}

void PunchStage::process(float* left, float* right, int n)
{
    const bool mono = right == nullptr || right == left;

    for (int i = 0; i < n; ++i) {
        const double amount = kAmountSteps * amountSmoother.step(control[kAmount]);
        const double wholeSteps = std::trunc(amount + (amount >= 0.0 ? kStepReachTolerance : -kStepReachTolerance));
        const float gain = static_cast<float>(1.0 + wholeSteps * kGainStep);
        left[i] *= gain;
        if (!mono)
            right[i] *= gain;
    }

    if (steps[kRatio] != 0) {
        const double threshold = steps[kThreshold] / 128.0;
        const double slope = steps[kRatio] <= kMaxFiniteRatioStep ? 1.0 / (steps[kRatio] + 1.0) : 0.0;
        const double attackDivisor = (steps[kAttack] + 1.0) * rate;
        const double releaseDivisor = (steps[kRelease] + 1.0) * rate;
        for (int i = 0; i < n; ++i) {
            const double peak = mono ? std::fabs(static_cast<double>(left[i]))
                                     : std::fmax(std::fabs(static_cast<double>(left[i])),
                                                 std::fabs(static_cast<double>(right[i])));
            const double target = peak > threshold ? ((peak - threshold) * slope + threshold) / peak : 1.0;
            const double g = limiterGain;
            const double divisor = target < g ? attackDivisor : releaseDivisor;
            limiterGain = static_cast<float>(g + (target - g) * kMsPerSecond / divisor);
            left[i] *= limiterGain;
            if (!mono)
                right[i] *= limiterGain;
        }
    }

    if (steps[kSaturation] != 0) {
        for (int i = 0; i < n; ++i) {
            left[i] = std::tanh(left[i]);
            if (!mono)
                right[i] = std::tanh(right[i]);
        }
    }
}

} // namespace scorchwire
