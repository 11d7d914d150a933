#pragma once

#include "dsp/KernelRates.h"
#include "dsp/SimdLanes.h"

namespace scorchwire {

// Four-pole ladder with a soft saturator in the feedback path, run at four times the caller's
// rate. The cut-off may change every sample: a polynomial replaces the tan() of the design.
class LadderFilter {
public:
    enum Mode : int {
        kLowpass24 = 0,
        kLowpass12 = 1,
        kBandpass24 = 2,
        kBandpass12 = 3,
        kHighpass24 = 4,
        kHighpass12 = 5,
    };

    LadderFilter() { init(kDefaultRate); }

    // Sets the rate and the default controls; the pole states are kept.
    void init(float sampleRate);

    // Clamped to 5 Hz .. 0.425 x rate.
    void setCutoff(float hz)
    {
        const Tuning tuning = tuningFor(hz);
        cutoff = tuning.cutoff;
        g = tuning.g;
        compensation = tuning.compensation;
    }

    // 0 .. 1.8; 1 is the edge of self-oscillation.
    void setResonance(float amount) { resonance = resonanceFor(amount); }

    // Input gain, 0 .. 4.
    void setDrive(float amount);

    void setMode(Mode outputMode) { mode = outputMode; }

    // The cut-off in use after clamping.
    float cutoffHz() const { return cutoff; }

    float process(float x)
    {
        const float driven = x * drive;
        const float towardsPrevious = previousInput - driven;
        const float feedforward = feedbackMix * driven;
        float sum = 0.0f;
        for (int i = 0; i < kSubSteps; ++i) {
            const float fraction = static_cast<float>(i) * 0.25f;
            const float u = (feedforward - s4) * resonance * compensation + (driven + towardsPrevious * fraction);
            const float t = saturate(u);
            s1 = (kPreviousWeight * t0 + kCurrentWeight * t - s1) * g + s1;
            t0 = t;
            s2 = (kPreviousWeight * t1 + kCurrentWeight * s1 - s2) * g + s2;
            t1 = s1;
            s3 = (kPreviousWeight * t2 + kCurrentWeight * s2 - s3) * g + s3;
            t2 = s2;
            s4 = (kPreviousWeight * t3 + kCurrentWeight * s3 - s4) * g + s4;
            t3 = s3;
            sum += output(driven);
        }
        previousInput = driven;
        return 0.25f * sum;
    }

private:
    friend class LadderFilterLanes;

    // What a cut-off sets: the clamped value, the pole gain and the loop-gain compensation.
    struct Tuning {
        float cutoff;
        float g;
        float compensation;
    };

    Tuning tuningFor(float hz) const
    {
        const float maxCutoff = 0.425f * rate;
        float fc = hz > kMinCutoff ? hz : kMinCutoff;
        fc = fc < maxCutoff ? fc : maxCutoff;
        const float w = period4 * kTwoPi * fc;
        const float w2 = w * w;
        const float w4 = w2 * w2;
        // Polynomial fits in w (radians per sub-step) for a ladder whose one-pole sections carry a
        // zero (weights 1/1.3 and 0.3/1.3): g stands for the exact tuning, compensation for the
        // loop gain that the sections' phase costs the resonance. The method, and fits of this
        // form, are V. Valimaki and A. Huovilainen, "Oscillator and Filter Algorithms for Virtual
        // Analog Synthesis", Computer Music Journal 30(2), 2006.
        return {fc, (0.1381f * w2 + 0.9892f) * w + (-0.0202f * w4 - 0.4324f * w2),
                1.006f + 0.0536f * w - 0.095f * w2 - 0.05f * w4};
    }

    static float resonanceFor(float amount)
    {
        float clamped = amount > 0.0f ? amount : 0.0f;
        clamped = clamped < kMaxResonance ? clamped : kMaxResonance;
        return kResonanceScale * clamped;
    }

    static constexpr float kDefaultRate = static_cast<float>(kDesignRate);
    static constexpr float kTwoPi = 6.28318530717958647692f;
    static constexpr float kMinCutoff = 5.0f;
    static constexpr float kMaxResonance = 1.8f;
    static constexpr float kResonanceScale = 4.0f;
    static constexpr float kMaxDrive = 4.0f;
    static constexpr int kSubSteps = 4;
    // Each pole averages its input with 0.3 of the previous input: 0.3/1.3 and 1/1.3.
    static constexpr float kPreviousWeight = 0.23076923f;
    static constexpr float kCurrentWeight = 0.7692308f;

    // Rational tanh approximation u (27 + u^2) / (27 + 9 u^2): tanh's slope at 0, and exactly +-1
    // at +-3 where the clamp takes over, so the curve stays continuous.
    static float saturate(float u)
    {
        if (u > 3.0f)
            return 1.0f;
        if (u < -3.0f)
            return -1.0f;
        const float u2 = u * u;
        return (u2 + 27.0f) * u / (9.0f * u2 + 27.0f);
    }

    float output(float driven) const
    {
        switch (mode) {
        case kLowpass24: return s4;
        case kLowpass12: return s2;
        case kBandpass24: return 4.0f * (s4 + s2) - 8.0f * s3;
        case kBandpass12: return 2.0f * (s1 - s2);
        case kHighpass24: return driven + s4 + 6.0f * s2 - 4.0f * (s3 + s1);
        case kHighpass12: return driven + s2 - 2.0f * s1;
        default: return 0.0f;
        }
    }

    float rate = kDefaultRate;
    float period4 = 0.25f / kDefaultRate;
    float g = 1.0f;
    float t0 = 0.0f, t1 = 0.0f, t2 = 0.0f, t3 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    float resonance = 0.8f;
    float cutoff = 5000.0f;
    float compensation = 1.0f;
    float feedbackMix = 0.5f;
    float drive = 0.5f;
    float previousInput = 0.0f;
    Mode mode = kLowpass24;
};

// One or two ladders (the left and right channel) side by side in SIMD lanes for a run of samples,
// their states held in registers: construct (load), run samples, store. Each lane does exactly the
// arithmetic of LadderFilter::process, so the results are the same; every lane runs in the first
// ladder's output mode. The feedback loop is one long chain of dependent steps, so two channels cost
// about what one does. A sample may also be taken apart into begin(), the four substeps and end(),
// so that a caller can place independent work between the substeps for the processor to overlap
// with that chain.
class LadderFilterLanes {
public:
    static constexpr int kSubSteps = LadderFilter::kSubSteps;

    // filters[0 .. count - 1], count 1 or 2.
    LadderFilterLanes(LadderFilter* const* filters, int count);

    // Every ladder's cut-off and resonance, as LadderFilter::setCutoff and setResonance; the ladders
    // share their rate.
    void tune(float hz, float amount)
    {
        const LadderFilter::Tuning tuning = first.tuningFor(hz);
        cutoff[0] = cutoff[1] = tuning.cutoff;
        g = splat(tuning.g);
        compensation = splat(tuning.compensation);
        resonance = splat(LadderFilter::resonanceFor(amount));
    }

    void begin(FloatLanes x)
    {
        driven = x * drive;
        towardsPrevious = previousInput - driven;
        feedforward = feedbackMix * driven;
        sum = splat(0.0f);
    }

    // Substeps 0 ... kSubSteps - 1, in order.
    void substep(int i)
    {
        const FloatLanes fraction = splat(static_cast<float>(i) * 0.25f);
        const FloatLanes u = (feedforward - s4) * resonance * compensation + (driven + towardsPrevious * fraction);
        const FloatLanes u2 = u * u;
        const FloatLanes rational = (u2 + 27.0f) * u / (9.0f * u2 + 27.0f);
        // saturate(): +-1 beyond +-3, else the rational curve (NaN stays NaN). The choice is made of
        // masks ready before the division ends, so that it adds two bit operations to the chain.
        const FloatLanes limit = splat(3.0f);
        const BitsQuad above = u > limit;
        const BitsQuad below = u < -limit;
        const BitsQuad clamped = (above & bitsOf(1.0f)) | (below & bitsOf(-1.0f));
        const FloatLanes t = reinterpret_cast<FloatLanes>((reinterpret_cast<BitsQuad>(rational) & ~(above | below)) | clamped);
        s1 = (previousWeight * t0 + currentWeight * t - s1) * g + s1;
        t0 = t;
        s2 = (previousWeight * t1 + currentWeight * s1 - s2) * g + s2;
        t1 = s1;
        s3 = (previousWeight * t2 + currentWeight * s2 - s3) * g + s3;
        t2 = s2;
        s4 = (previousWeight * t3 + currentWeight * s3 - s4) * g + s4;
        t3 = s3;
        switch (mode) {
        case LadderFilter::kLowpass24: sum += s4; break;
        case LadderFilter::kLowpass12: sum += s2; break;
        case LadderFilter::kBandpass24: sum += 4.0f * (s4 + s2) - 8.0f * s3; break;
        case LadderFilter::kBandpass12: sum += 2.0f * (s1 - s2); break;
        case LadderFilter::kHighpass24: sum += driven + s4 + 6.0f * s2 - 4.0f * (s3 + s1); break;
        case LadderFilter::kHighpass12: sum += driven + s2 - 2.0f * s1; break;
        default: sum += 0.0f; break;
        }
    }

    FloatLanes end()
    {
        previousInput = driven;
        return 0.25f * sum;
    }

    FloatLanes process(FloatLanes x)
    {
        begin(x);
        for (int i = 0; i < kSubSteps; ++i)
            substep(i);
        return end();
    }

    // Writes the states (and the last tuning) back into the ladders.
    void store() const;

private:
    static FloatLanes splat(float v) { return FloatLanes{v, v, v, v}; }
    static BitsQuad bitsOf(float v) { return reinterpret_cast<BitsQuad>(splat(v)); }

    LadderFilter& first;
    LadderFilter* second;
    LadderFilter::Mode mode;
    float cutoff[2];
    FloatLanes drive, feedbackMix, resonance, compensation, g;
    FloatLanes previousWeight = splat(LadderFilter::kPreviousWeight);
    FloatLanes currentWeight = splat(LadderFilter::kCurrentWeight);
    FloatLanes t0, t1, t2, t3, s1, s2, s3, s4, previousInput;
    FloatLanes driven{}, towardsPrevious{}, feedforward{}, sum{};
};

} // namespace scorchwire
