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

FloatLanes lanesOf(const LadderFilter* const* filters, int count, float LadderFilter::*member)
{
    const float a = filters[0]->*member;
    const float b = count > 1 ? filters[1]->*member : a;
    return FloatLanes{a, b, a, a};
}

} // namespace

LadderFilterLanes::LadderFilterLanes(LadderFilter* const* filters, int count)
    : first(*filters[0]), second(count > 1 ? filters[1] : nullptr), mode(filters[0]->mode),
      cutoff{filters[0]->cutoff, second ? second->cutoff : 0.0f}
{
    const int n = second ? 2 : 1;
    drive = lanesOf(filters, n, &LadderFilter::drive);
    feedbackMix = lanesOf(filters, n, &LadderFilter::feedbackMix);
    resonance = lanesOf(filters, n, &LadderFilter::resonance);
    compensation = lanesOf(filters, n, &LadderFilter::compensation);
    g = lanesOf(filters, n, &LadderFilter::g);
    t0 = lanesOf(filters, n, &LadderFilter::t0);
    t1 = lanesOf(filters, n, &LadderFilter::t1);
    t2 = lanesOf(filters, n, &LadderFilter::t2);
    t3 = lanesOf(filters, n, &LadderFilter::t3);
    s1 = lanesOf(filters, n, &LadderFilter::s1);
    s2 = lanesOf(filters, n, &LadderFilter::s2);
    s3 = lanesOf(filters, n, &LadderFilter::s3);
    s4 = lanesOf(filters, n, &LadderFilter::s4);
    previousInput = lanesOf(filters, n, &LadderFilter::previousInput);
}

void LadderFilterLanes::store() const
{
    LadderFilter* const filters[2] = {&first, second};
    for (int lane = 0; lane < 2 && filters[lane]; ++lane) {
        LadderFilter& f = *filters[lane];
        f.cutoff = cutoff[lane];
        f.g = g[lane];
        f.compensation = compensation[lane];
        f.resonance = resonance[lane];
        f.t0 = t0[lane]; f.t1 = t1[lane]; f.t2 = t2[lane]; f.t3 = t3[lane];
        f.s1 = s1[lane]; f.s2 = s2[lane]; f.s3 = s3[lane]; f.s4 = s4[lane];
        f.previousInput = previousInput[lane];
    }
}

} // namespace scorchwire
