#pragma once

#include "dsp/NoiseGenerator.h"
#include "dsp/SimdLanes.h"

namespace scorchwire {

// Four-pole resonant cascade with four output taps. Coefficients follow the cut-off and
// resonance given with every sample, so the filter can be modulated per sample.
class ResonantLowpass4 {
public:
    enum Mode : int {
        kSilent = 0, // returns 0 but keeps filtering
        kLowpass = 1,
        kHighpass = 2,
        kBandpass = 3,
        kBandpassMinusInput = 4,
    };

    // cutoff: normalised 0..1 (1 = fully open); resonance: 0 = none. Not clamped: keep cutoff
    // within 0..1 and resonance below 1 for a stable filter.
    float process(Mode mode, float x, float cutoff, float resonance)
    {
        const Tuning tuning = tuningFor(cutoff, resonance);
        p = tuning.p;
        k = tuning.k;
        rr = tuning.rr;
        // A tiny positive noise keeps the poles away from denormal numbers.
        return cascade.step(mode, x + static_cast<float>(noise.next()) * kNoiseScale, p, k, rr);
    }

    // The cascade's arithmetic, written once for one filter (float) and for several side by side in
    // SIMD lanes (FloatLanes). in: the input with its noise.
    template <typename T>
    struct Cascade {
        T b0{}, b1{}, b2{}, b3{}, b4{};
        T previousB1{}, previousB2{};

        T step(Mode mode, T in, float p, float k, float rr)
        {
            in = in - rr * b4;

            previousB1 = b1;
            b1 = (in + b0) * p - k * b1;
            previousB2 = b2;
            b2 = (b1 + previousB1) * p - k * b2;
            const T previousB3 = b3;
            b3 = (b2 + previousB2) * p - k * b3;
            b4 = (b3 + previousB3) * p - k * b4;
            b0 = in;

            switch (mode) {
            case kLowpass: return b4;
            case kHighpass: return in - b4;
            case kBandpass: return 3.0f * (b3 - b4);
            case kBandpassMinusInput: return 3.0f * (b3 - b4) - in;
            default: return T{};
            }
        }
    };

    void reset();

private:
    friend class ResonantLowpass4Lanes;

    struct Tuning {
        float p;
        float k;
        float rr;
    };

    static Tuning tuningFor(float cutoff, float resonance)
    {
        // The empirical tuning of this four-pole cascade (each pole averages its input with the
        // previous one): p corrects the cut-off for the poles' extra delay, and the polynomial in
        // q gives back the resonance that the correction takes away. The formulas are those that
        // circulated as "Moog VCF, variation 1" in the musicdsp.org source archive, after
        // T. Stilson and J. O. Smith, "Analyzing the Moog VCF with Considerations for Digital
        // Implementation", ICMC 1996; 0.89 scales our resonance control into that tuning.
        const float q = 1.0f - cutoff;
        const float p = 0.8f * cutoff * q + cutoff;
        return {p, 2.0f * p - 1.0f, ((5.6f * q * q + cutoff) * (0.5f * q) + 1.0f) * (0.89f * resonance)};
    }

    static constexpr float kNoiseScale = 1e-14f;

    float rr = 0.0f;
    float p = 0.0f;
    float k = 0.0f;
    Cascade<float> cascade;
    NoiseGenerator noise;
};

// One or two of these filters (the left and right channel) side by side in SIMD lanes for a run of
// samples, their states held in registers: construct (load), run samples, store. Both run
// ResonantLowpass4::Cascade, each lane with its own filter's noise, so each lane gives what
// ResonantLowpass4::process gives.
class ResonantLowpass4Lanes {
public:
    // filters[0 .. count - 1], count 1 or 2.
    ResonantLowpass4Lanes(ResonantLowpass4* const* filters, int count);

    FloatLanes process(ResonantLowpass4::Mode mode, FloatLanes x, float cutoff, float resonance)
    {
        const ResonantLowpass4::Tuning tuning = ResonantLowpass4::tuningFor(cutoff, resonance);
        p = tuning.p;
        k = tuning.k;
        rr = tuning.rr;
        const float noiseLeft = static_cast<float>(first.noise.next());
        const float noiseRight = second ? static_cast<float>(second->noise.next()) : noiseLeft;
        const FloatLanes noise = FloatLanes{noiseLeft, noiseRight, noiseLeft, noiseLeft};

        return cascade.step(mode, x + noise * ResonantLowpass4::kNoiseScale, p, k, rr);
    }

    // Writes the states back into the filters.
    void store() const;

private:
    ResonantLowpass4& first;
    ResonantLowpass4* second;
    float rr, p, k;
    ResonantLowpass4::Cascade<FloatLanes> cascade;
};

} // namespace scorchwire
