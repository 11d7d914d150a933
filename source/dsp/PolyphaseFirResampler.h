#pragma once

#include "dsp/SimdLanes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace scorchwire {

// Eight-times FIR interpolator and decimator sharing one 64-tap Kaiser-windowed sinc prototype whose
// cut-off is a quarter of the base sample rate. The interpolator runs the prototype (scaled by the
// factor) as eight polyphase branches of eight taps; the decimator evaluates the full prototype once
// per base-rate output. Both keep their history across calls, so consecutive buffers form one stream.
class PolyphaseFirResampler {
public:
    static constexpr int kFactor = 8;
    static constexpr int kTapCount = 64;
    static constexpr int kTapsPerPhase = kTapCount / kFactor;

    PolyphaseFirResampler();

    // Clears both histories; the taps stay.
    void clear();

    // Reads n base-rate samples, scales them by gain and writes kFactor * n oversampled values:
    // for each input sample its kFactor phases in order.
    void interpolate(const float* in, float gain, float* out, int n);
    // Reads kFactor * n oversampled values and writes n base-rate samples. Output i is taken at
    // oversampled value kFactor * i, the first of its group.
    void decimate(const float* in, float* out, int n);

    // The decimator's taps: the prototype normalised to unit gain at DC.
    const std::array<float, kTapCount>& prototype() const { return decimatorTaps; }

    class Interpolator;
    class Decimator;

private:
    // The eight phases (or eight partial sums) side by side, as two four-lane halves: every
    // instruction set has registers of four floats.
    struct Phases {
        FloatLanes low;
        FloatLanes high;
    };

    // Inputs handled per window; bounds the working windows.
    static constexpr int kBlock = 64;

    static Phases load(const float* p)
    {
        Phases v;
        std::memcpy(&v.low, p, sizeof v.low);
        std::memcpy(&v.high, p + 4, sizeof v.high);
        return v;
    }

    std::array<float, kTapCount> decimatorTaps{};
    // Decimator taps oldest-first, so each dot product runs forward over a contiguous window.
    std::array<float, kTapCount> reversedDecimatorTaps{};
    // Interpolator taps (factor times the prototype): entry kFactor * k + phase is tap k of that
    // phase, so the eight phases of one tap lie side by side.
    std::array<float, kTapCount> interpolatorTaps{};

    // The most recent inputs of each filter, oldest first.
    std::array<float, kTapsPerPhase - 1> interpolatorHistory{};
    std::array<float, kTapCount - 1> decimatorHistory{};
};

// The interpolator one sample at a time for a run of samples: its history and the run's inputs in one
// window, stored back at the end.
class PolyphaseFirResampler::Interpolator {
public:
    explicit Interpolator(PolyphaseFirResampler& resampler) : owner(resampler)
    {
        std::copy(owner.interpolatorHistory.begin(), owner.interpolatorHistory.end(), window);
    }

    // The kFactor phases of one input x (already scaled by the gain).
    void step(float x, float* phasesOut)
    {
        if (position == kBlock)
            roll();
        window[kHistory + position] = x;
        // newest[-k] is the input k samples before this one.
        const float* newest = window + kHistory + position;
        Phases phases = {};
        for (int k = 0; k < kTapsPerPhase; ++k) {
            const Phases taps = load(&owner.interpolatorTaps[kFactor * k]);
            phases.low += newest[-k] * taps.low;
            phases.high += newest[-k] * taps.high;
        }
        std::memcpy(phasesOut, &phases.low, sizeof phases.low);
        std::memcpy(phasesOut + 4, &phases.high, sizeof phases.high);
        ++position;
    }

    void store()
    {
        roll();
        std::copy(window, window + kHistory, owner.interpolatorHistory.begin());
    }

private:
    static constexpr int kHistory = kTapsPerPhase - 1;

    // The newest inputs become the history at the front of the window.
    void roll()
    {
        std::copy(window + position, window + position + kHistory, window);
        position = 0;
    }

    PolyphaseFirResampler& owner;
    float window[kHistory + kBlock];
    int position = 0;
};

// The decimator one output at a time for a run of samples: its history and the run's oversampled
// values in one window, stored back at the end.
class PolyphaseFirResampler::Decimator {
public:
    explicit Decimator(PolyphaseFirResampler& resampler) : owner(resampler)
    {
        std::copy(owner.decimatorHistory.begin(), owner.decimatorHistory.end(), window);
    }

    // Takes kFactor oversampled values and returns the output at the first of them.
    float step(const float* group)
    {
        if (position == kBlock)
            roll();
        float* at = window + kHistory + kFactor * position;
        std::copy(group, group + kFactor, at);
        // Partial sums over every eighth tap run as independent lanes instead of one long chain.
        const float* oldest = window + kFactor * position;
        Phases partial = {};
        for (int j = 0; j < kTapCount; j += kFactor) {
            const Phases values = load(oldest + j);
            const Phases taps = load(&owner.reversedDecimatorTaps[j]);
            partial.low += values.low * taps.low;
            partial.high += values.high * taps.high;
        }
        ++position;
        const FloatLanes& a = partial.low;
        const FloatLanes& b = partial.high;
        return ((a[0] + a[1]) + (a[2] + a[3])) + ((b[0] + b[1]) + (b[2] + b[3]));
    }

    void store()
    {
        roll();
        std::copy(window, window + kHistory, owner.decimatorHistory.begin());
    }

private:
    static constexpr int kHistory = kTapCount - 1;

    void roll()
    {
        std::copy(window + kFactor * position, window + kFactor * position + kHistory, window);
        position = 0;
    }

    PolyphaseFirResampler& owner;
    float window[kHistory + kFactor * kBlock];
    int position = 0;
};

} // namespace scorchwire
