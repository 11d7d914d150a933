#pragma once

#include "dsp/KernelRates.h"
#include "dsp/OnePoleSmoother.h"
#include "dsp/SimdLanes.h"

#include <cmath>
#include <cstdint>

namespace scorchwire {

// Stepped make-up gain (1 .. 3 in steps of 1/64), a peak limiter linked across both channels
// and an optional tanh saturation.
class PunchStage {
public:
    enum Control : int {
        kAmount = 0,     // 0 .. 1: make-up gain 1 .. 3
        kThreshold = 1,  // x 128 steps; threshold = steps / 128
        kRatio = 2,      // x 16 steps; 0 turns the limiter off, 16 gives an infinite ratio
        kAttack = 3,     // x 128 = milliseconds
        kRelease = 4,    // x 128 = milliseconds
        kSaturation = 5, // on above 0.5
    };
    static constexpr int kNumControls = 6;

    PunchStage() { init(kDefaultRate); }

    // Restores the default controls (threshold 0.25, infinite ratio, 32 ms attack, 64 ms
    // release, no saturation), the limiter gain 1 and the amount ramp from 0. A rate of 0 or
    // less is taken as 44100.
    void init(int sampleRate);

    // Indices outside 0 .. 5 are ignored.
    void setControl(int index, float value);

    // In place on n samples. Stereo: two distinct buffers. Mono: pass the same buffer twice
    // (or right == nullptr); each gain is then applied once per sample and the limiter
    // detects that channel alone.
    void process(float* left, float* right, int n);

    // process() one sample at a time, for one channel (lane 0) or two (lanes 0 and 1, their gains
    // linked): construct, step each sample, store. Each sample gets exactly the make-up gain, limiter
    // and saturation steps that process() gives it, so the results are the same.
    class Run {
    public:
        Run(PunchStage& stage, int channels);

        FloatLanes step(FloatLanes x)
        {
            const double amount = kAmountSteps * smoother.step(owner.control[kAmount]);
            const double wholeSteps = std::trunc(amount + (amount >= 0.0 ? kStepReachTolerance : -kStepReachTolerance));
            const float gain = static_cast<float>(1.0 + wholeSteps * kGainStep);
            FloatLanes y = x * gain;
            if (limiting) {
                const double peak = mono ? std::fabs(static_cast<double>(y[0]))
                                         : larger(std::fabs(static_cast<double>(y[0])), std::fabs(static_cast<double>(y[1])));
                const double target = peak > threshold ? ((peak - threshold) * slope + threshold) / peak : 1.0;
                const double g = limiterGain;
                const double divisor = target < g ? attackDivisor : releaseDivisor;
                limiterGain = static_cast<float>(g + (target - g) * kMsPerSecond / divisor);
                y = y * limiterGain;
            }
            if (saturating) {
                y[0] = std::tanh(y[0]);
                if (!mono)
                    y[1] = std::tanh(y[1]);
            }
            return y;
        }

        void store() const
        {
            owner.amountSmoother = smoother;
            owner.limiterGain = limiterGain;
        }

    private:
        // std::fmax, written out so that it stays inline: a NaN gives way to the other value.
        static double larger(double a, double b) { return std::isnan(a) ? b : (std::isnan(b) ? a : (a < b ? b : a)); }

        PunchStage& owner;
        bool mono;
        bool limiting;
        bool saturating;
        OnePoleSmoother smoother;
        float limiterGain;
        double threshold = 0.0;
        double slope = 0.0;
        double attackDivisor = 1.0;
        double releaseDivisor = 1.0;
    };

private:
    static constexpr double kAmountSteps = 128.0;
    static constexpr double kGainStep = 1.0 / 64.0;
    // The amount smoother only approaches its target, so 128 x amount settles a hair below a
    // whole step (127.9999999999999 for amount 1). Counting that hair as reached lets the settled
    // gain land on its step: amount 1 gives 3, 0.5 gives 2, 1/128 gives 1 + 1/64.
    static constexpr double kStepReachTolerance = 1e-6;
    static constexpr double kMsPerSecond = 1000.0;

    static constexpr int kDefaultRate = static_cast<int>(kDesignRate);
    static constexpr float kDefaultControl[kNumControls] = {0.0f, 0.25f, 1.0f, 0.25f, 0.5f, 0.0f};
    // The controls above times their scales 128, 128, 16, 128, 128 (the flag for saturation).
    static constexpr std::int32_t kDefaultSteps[kNumControls] = {0, 32, 16, 32, 64, 0};

    float control[kNumControls];
    std::int32_t steps[kNumControls];
    std::int32_t rate = kDefaultRate;
    float limiterGain = 1.0f;
    OnePoleSmoother amountSmoother;
};

} // namespace scorchwire
