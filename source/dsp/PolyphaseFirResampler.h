#pragma once

#include <array>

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

private:
    // Inputs handled per pass; bounds the working windows on the stack.
    static constexpr int kBlock = 64;

    void interpolateBlock(const float* in, float gain, float* out, int n);
    void decimateBlock(const float* in, float* out, int n);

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

} // namespace scorchwire
