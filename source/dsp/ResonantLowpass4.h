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
        float in = x + static_cast<float>(noise.next()) * kNoiseScale;
        in = in - rr * b4;

        previousB1 = b1;
        b1 = (in + b0) * p - k * b1;
        previousB2 = b2;
        b2 = (b1 + previousB1) * p - k * b2;
        const float previousB3 = b3;
        b3 = (b2 + previousB2) * p - k * b3;
        b4 = (b3 + previousB3) * p - k * b4;
        b0 = in;

        switch (mode) {
        case kLowpass: return b4;
        case kHighpass: return in - b4;
        case kBandpass: return 3.0f * (b3 - b4);
        case kBandpassMinusInput: return 3.0f * (b3 - b4) - in;
        default: return 0.0f;
        }
    }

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
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float b3 = 0.0f;
    float b4 = 0.0f;
    float previousB1 = 0.0f;
    float previousB2 = 0.0f;
    NoiseGenerator noise;
};

// One or two of these filters (the left and right channel) side by side in SIMD lanes for a run of
// samples, their states held in registers: construct (load), run samples, store. Each lane does
// exactly the arithmetic of ResonantLowpass4::process with its own filter's noise, so the results
// are the same.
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

        FloatLanes in = x + noise * ResonantLowpass4::kNoiseScale;
        in = in - rr * b4;

        previousB1 = b1;
        b1 = (in + b0) * p - k * b1;
        previousB2 = b2;
        b2 = (b1 + previousB1) * p - k * b2;
        const FloatLanes previousB3 = b3;
        b3 = (b2 + previousB2) * p - k * b3;
        b4 = (b3 + previousB3) * p - k * b4;
        b0 = in;

        switch (mode) {
        case ResonantLowpass4::kLowpass: return b4;
        case ResonantLowpass4::kHighpass: return in - b4;
        case ResonantLowpass4::kBandpass: return 3.0f * (b3 - b4);
        case ResonantLowpass4::kBandpassMinusInput: return 3.0f * (b3 - b4) - in;
        default: return FloatLanes{};
        }
    }

    // Writes the states back into the filters.
    void store() const;

private:
    ResonantLowpass4& first;
    ResonantLowpass4* second;
    float rr, p, k;
    FloatLanes b0, b1, b2, b3, b4, previousB1, previousB2;
};

} // namespace scorchwire
