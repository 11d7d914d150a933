#pragma once

#include "dsp/KernelRates.h"
#include "dsp/OnePoleSmoother.h"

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

private:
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
