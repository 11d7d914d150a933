#include "dsp/LadderFilter.h"

namespace scorchwire {

void LadderFilter::init(float sampleRate)
{
    constexpr float kInitialCutoff = 5000.0f;
    constexpr float kInitialResonance = 0.8f;
    constexpr float kInitialFeedbackMix = 0.5f;
    constexpr float kInitialDrive = 0.5f;

    rate = sampleRate > 0.0f ? sampleRate : kDefaultRate;
    period4 = 0.25f / rate;
    g = 1.0f;
    previousInput = 0.0f;
    mode = kLowpass24;
    resonance = 1.0f;
    setCutoff(kInitialCutoff);
    resonance = kInitialResonance;
    feedbackMix = kInitialFeedbackMix;
    drive = kInitialDrive;
}

void LadderFilter::setDrive(float amount)
{
    const float positive = amount > 0.0f ? amount : 0.0f;
    drive = positive < kMaxDrive ? positive : kMaxDrive;
}

} // namespace scorchwire
