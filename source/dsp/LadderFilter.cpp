/*
 * Sets up a ladder's rate and default controls and clamps its drive. Packs one or two ladders'
 * states into SIMD lanes and writes them back afterwards.
 */
#include "dsp/LadderFilter.h"

#include "dsp/SimdLanes.h"

namespace scorchwire {

void LadderFilter::init(float sampleRate)
{
    constexpr float kInitialCutoff = 5000.0f;
    constexpr float kInitialResonance = 0.8f;
    constexpr float kInitialFeedbackMix = 0.5f;
    constexpr float kInitialDrive = 0.5f;

    // A non-positive rate falls back to the default. period4 is a quarter of the sample period,
    // one of the four substeps.
    rate = sampleRate > 0.0f ? sampleRate : kDefaultRate;
    period4 = 0.25f / rate;
    core.g = 1.0f;
    core.previousInput = 0.0f;
    core.mode = kLowpass24;
    core.resonance = 1.0f;
    // Must follow the rate and period4, because the tuning clamps to 0.425 x rate and scales w by
    // period4.
    setCutoff(kInitialCutoff);
    core.resonance = kInitialResonance;
    core.feedbackMix = kInitialFeedbackMix;
    core.drive = kInitialDrive;
}

void LadderFilter::setDrive(float amount)
{
    // NaN and negative amounts both become 0, because the comparison fails for them.
    const float positive = amount > 0.0f ? amount : 0.0f;
    core.drive = positive < kMaxDrive ? positive : kMaxDrive;
}

LadderFilterLanes::LadderFilterLanes(LadderFilter* const* filters, int count)
    : first(*filters[0]), second(count > 1 ? filters[1] : nullptr), cutoff{first.cutoff, second ? second->cutoff : 0.0f}
{
    const LadderFilter::Core<float>& a = first.core;
    // With one ladder, b aliases a, so lane 1 repeats the first ladder's values.
    const LadderFilter::Core<float>& b = second ? second->core : a;
    // Lanes 2 and 3 copy the left values. They only keep the unused lanes' arithmetic finite, and
    // no value is ever read back from them.
    const auto lanes = [](float left, float right) { return FloatLanes{left, right, left, left}; };
    core.drive = lanes(a.drive, b.drive);
    core.feedbackMix = lanes(a.feedbackMix, b.feedbackMix);
    core.resonance = lanes(a.resonance, b.resonance);
    core.compensation = lanes(a.compensation, b.compensation);
    core.g = lanes(a.g, b.g);
    core.t0 = lanes(a.t0, b.t0);
    core.t1 = lanes(a.t1, b.t1);
    core.t2 = lanes(a.t2, b.t2);
    core.t3 = lanes(a.t3, b.t3);
    core.s1 = lanes(a.s1, b.s1);
    core.s2 = lanes(a.s2, b.s2);
    core.s3 = lanes(a.s3, b.s3);
    core.s4 = lanes(a.s4, b.s4);
    core.previousInput = lanes(a.previousInput, b.previousInput);
    // The lanes share one output mode, taken from the first ladder.
    core.mode = a.mode;
}

void LadderFilterLanes::store() const
{
    LadderFilter* const filters[2] = {&first, second};
    // The loop stops at a null second ladder. Drive and feedback mix are not written back, because
    // the lanes never change them.
    for (int lane = 0; lane < 2 && filters[lane]; ++lane) {
        LadderFilter& f = *filters[lane];
        f.cutoff = cutoff[lane];
        LadderFilter::Core<float>& c = f.core;
        c.g = core.g[lane];
        c.compensation = core.compensation[lane];
        c.resonance = core.resonance[lane];
        c.t0 = core.t0[lane]; c.t1 = core.t1[lane]; c.t2 = core.t2[lane]; c.t3 = core.t3[lane];
        c.s1 = core.s1[lane]; c.s2 = core.s2[lane]; c.s3 = core.s3[lane]; c.s4 = core.s4[lane];
        c.previousInput = core.previousInput[lane];
    }
}

} // namespace scorchwire
