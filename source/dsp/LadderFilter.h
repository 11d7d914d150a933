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
        core.g = tuning.g;
        core.compensation = tuning.compensation;
    }

    // 0 .. 1.8; 1 is the edge of self-oscillation.
    void setResonance(float amount) { core.resonance = resonanceFor(amount); }

    // Input gain, 0 .. 4.
    void setDrive(float amount);

    void setMode(Mode outputMode) { core.mode = outputMode; }

    // The cut-off in use after clamping.
    float cutoffHz() const { return cutoff; }

    float process(float x)
    {
        core.begin(x);
        for (int i = 0; i < kSubSteps; ++i)
            core.substep(i);
        return core.end();
    }

    // The ladder's arithmetic, written once for one ladder (float) and for several side by side in
    // SIMD lanes (FloatLanes): a sample is begin(), the substeps 0 ... kSubSteps - 1 in order, and
    // end().
    template <typename T>
    struct Core {
        T drive{};
        T feedbackMix{};
        T resonance{};
        T compensation{};
        T g{};
        T t0{}, t1{}, t2{}, t3{};
        T s1{}, s2{}, s3{}, s4{};
        T previousInput{};
        Mode mode = kLowpass24;
        // Within a sample.
        T driven{}, towardsPrevious{}, feedforward{}, sum{};

        void begin(T x)
        {
            driven = x * drive;
            towardsPrevious = previousInput - driven;
            feedforward = feedbackMix * driven;
            sum = T{};
        }

        void substep(int i)
        {
            const float fraction = static_cast<float>(i) * 0.25f;
            const T u = (feedforward - s4) * resonance * compensation + (driven + towardsPrevious * fraction);
            const T t = saturate(u);
            s1 = (kPreviousWeight * t0 + kCurrentWeight * t - s1) * g + s1;
            t0 = t;
            s2 = (kPreviousWeight * t1 + kCurrentWeight * s1 - s2) * g + s2;
            t1 = s1;
            s3 = (kPreviousWeight * t2 + kCurrentWeight * s2 - s3) * g + s3;
            t2 = s2;
            s4 = (kPreviousWeight * t3 + kCurrentWeight * s3 - s4) * g + s4;
            t3 = s3;
            switch (mode) {
            case kLowpass24: sum += s4; break;
            case kLowpass12: sum += s2; break;
            case kBandpass24: sum += 4.0f * (s4 + s2) - 8.0f * s3; break;
            case kBandpass12: sum += 2.0f * (s1 - s2); break;
            case kHighpass24: sum += driven + s4 + 6.0f * s2 - 4.0f * (s3 + s1); break;
            case kHighpass12: sum += driven + s2 - 2.0f * s1; break;
            default: break;
            }
        }

        T end()
        {
            previousInput = driven;
            return 0.25f * sum;
        }
    };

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
    // at +-3 where the clamp takes over, so the curve stays continuous. NaN stays NaN.
    template <typename T>
    static T saturate(T u)
    {
        const T u2 = u * u;
        return clampBeyondThree(u, (u2 + 27.0f) * u / (9.0f * u2 + 27.0f));
    }

    static float clampBeyondThree(float u, float curve)
    {
        if (u > 3.0f)
            return 1.0f;
        if (u < -3.0f)
            return -1.0f;
        return curve;
    }

    // The choice is made of masks ready before the curve's division ends, so that it adds only two
    // bit operations to the ladder's chain of dependent steps.
    static FloatLanes clampBeyondThree(FloatLanes u, FloatLanes curve)
    {
        constexpr FloatLanes kLimit = {3.0f, 3.0f, 3.0f, 3.0f};
        constexpr FloatLanes kPlusOne = {1.0f, 1.0f, 1.0f, 1.0f};
        const BitsQuad above = u > kLimit;
        const BitsQuad below = u < -kLimit;
        const BitsQuad clamped = (above & reinterpret_cast<BitsQuad>(kPlusOne)) | (below & reinterpret_cast<BitsQuad>(-kPlusOne));
        return reinterpret_cast<FloatLanes>((reinterpret_cast<BitsQuad>(curve) & ~(above | below)) | clamped);
    }

    float rate = kDefaultRate;
    float period4 = 0.25f / kDefaultRate;
    float cutoff = 5000.0f;
    Core<float> core;
};

// One or two ladders (the left and right channel) side by side in SIMD lanes for a run of samples,
// their states held in registers: construct (load), run samples, store. Both run LadderFilter::Core,
// so each lane gives what LadderFilter::process gives; every lane runs in the first ladder's output
// mode. The feedback loop is one long chain of dependent steps, so two channels cost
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
        core.g = splat(tuning.g);
        core.compensation = splat(tuning.compensation);
        core.resonance = splat(LadderFilter::resonanceFor(amount));
    }

    void begin(FloatLanes x) { core.begin(x); }

    // Substeps 0 ... kSubSteps - 1, in order.
    void substep(int i) { core.substep(i); }

    FloatLanes end() { return core.end(); }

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

    LadderFilter& first;
    LadderFilter* second;
    float cutoff[2];
    LadderFilter::Core<FloatLanes> core;
};

} // namespace scorchwire
