#pragma once

#include "dsp/BandBiquad.h"
#include "dsp/OnePoleSmoother.h"
#include "dsp/PolyphaseFirResampler.h"

#include <array>

namespace scorchwire {

// The "Quadrafuzz" algorithm: eight-times oversampling, four overlapping bands with one saturating
// shaper each, the band sum decimated back and a small dry bleed added. The block always works as
// if the host ran at 44.1 kHz, so its band edges move with the host rate.
class QuadrafuzzStage {
public:
    enum Control : int {
        kBypassControl = 0,
        kDriveControl = 1,
        kWetControl = 2,
        kDryControl = 3,
        kPreGainControl = 4,
        kLowDriveControl = 5,
        kLowMidDriveControl = 6,
        kHighMidDriveControl = 7,
        kHighDriveControl = 8,
    };
    static constexpr int kControlCount = 9;
    static constexpr int kBandCount = 4;
    // Longest run processed at once; bounds the oversampled scratch buffers on the stack.
    static constexpr int kMaxChunk = 64;

    QuadrafuzzStage();

    // Indices outside 0...8 are ignored. Drive, wet, dry and pre-gain (1...4) map v to the gain
    // 10^(2.5 v - 2); the band drives (5...8) range 0...1, where 0 makes a band linear.
    void setControl(int index, float value);

    // in may equal out (in-place processing); the buffers must not overlap otherwise.
    void process(const float* in, float* out, int n);

    // The band filters, low to high; they are designed by the first process call.
    const BandBiquad& band(int index) const { return bands[index]; }

private:
    void designBands();
    void processChunk(const float* in, float* out, int n, float inputGain, float dryGain, float wetGain);

    bool bypass = false;
    // The oversampling factor the band filters were designed for; 0 until the first process call.
    int designedFactor = 0;
    std::array<float, kControlCount> controls{};
    // 10^(2.5 v - 2) for the gain controls 1...4, indexed like controls.
    std::array<float, kControlCount> controlGains{};
    std::array<BandBiquad, kBandCount> bands;
    PolyphaseFirResampler resampler;
    OnePoleSmoother driveSmoother;
};

} // namespace scorchwire
