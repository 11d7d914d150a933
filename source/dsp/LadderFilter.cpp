#include "dsp/LadderFilter.h"

#include "dsp/SimdLanes.h"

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

namespace {

typedef FloatLanes Lanes;

Lanes lanes(float a, float b) { return Lanes{a, b, 0.0f, 0.0f}; }
Lanes splat(float v) { return Lanes{v, v, v, v}; }

} // namespace

void LadderFilter::processPair(LadderFilter& left, LadderFilter& right, float& xLeft, float& xRight)
{
    if (left.mode != right.mode) {
        xLeft = left.process(xLeft);
        xRight = right.process(xRight);
        return;
    }
    const Lanes driven = lanes(xLeft, xRight) * lanes(left.drive, right.drive);
    const Lanes towardsPrevious = lanes(left.previousInput, right.previousInput) - driven;
    const Lanes feedforward = lanes(left.feedbackMix, right.feedbackMix) * driven;
    const Lanes resonance = lanes(left.resonance, right.resonance);
    const Lanes compensation = lanes(left.compensation, right.compensation);
    const Lanes g = lanes(left.g, right.g);
    const Lanes previousWeight = splat(kPreviousWeight);
    const Lanes currentWeight = splat(kCurrentWeight);
    const Lanes one = splat(1.0f);
    const Lanes limit = splat(3.0f);
    Lanes t0 = lanes(left.t0, right.t0), t1 = lanes(left.t1, right.t1);
    Lanes t2 = lanes(left.t2, right.t2), t3 = lanes(left.t3, right.t3);
    Lanes s1 = lanes(left.s1, right.s1), s2 = lanes(left.s2, right.s2);
    Lanes s3 = lanes(left.s3, right.s3), s4 = lanes(left.s4, right.s4);
    Lanes sum = splat(0.0f);
    for (int i = 0; i < kSubSteps; ++i) {
        const Lanes fraction = splat(static_cast<float>(i) * 0.25f);
        const Lanes u = (feedforward - s4) * resonance * compensation + (driven + towardsPrevious * fraction);
        const Lanes u2 = u * u;
        const Lanes rational = (u2 + 27.0f) * u / (9.0f * u2 + 27.0f);
        const Lanes t = u > limit ? one : (u < -limit ? -one : rational);
        s1 = (previousWeight * t0 + currentWeight * t - s1) * g + s1;
        t0 = t;
        s2 = (previousWeight * t1 + currentWeight * s1 - s2) * g + s2;
        t1 = s1;
        s3 = (previousWeight * t2 + currentWeight * s2 - s3) * g + s3;
        t2 = s2;
        s4 = (previousWeight * t3 + currentWeight * s3 - s4) * g + s4;
        t3 = s3;
        switch (left.mode) {
        case kLowpass24: sum += s4; break;
        case kLowpass12: sum += s2; break;
        case kBandpass24: sum += 4.0f * (s4 + s2) - 8.0f * s3; break;
        case kBandpass12: sum += 2.0f * (s1 - s2); break;
        case kHighpass24: sum += driven + s4 + 6.0f * s2 - 4.0f * (s3 + s1); break;
        case kHighpass12: sum += driven + s2 - 2.0f * s1; break;
        default: sum += 0.0f; break;
        }
    }
    const Lanes out = 0.25f * sum;
    LadderFilter* const filters[2] = {&left, &right};
    for (int c = 0; c < 2; ++c) {
        LadderFilter& f = *filters[c];
        f.t0 = t0[c]; f.t1 = t1[c]; f.t2 = t2[c]; f.t3 = t3[c];
        f.s1 = s1[c]; f.s2 = s2[c]; f.s3 = s3[c]; f.s4 = s4[c];
        f.previousInput = driven[c];
    }
    xLeft = out[0];
    xRight = out[1];
}

} // namespace scorchwire
