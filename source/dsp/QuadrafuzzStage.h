#pragma once

#include "dsp/BandBiquad.h"
#include "dsp/OnePoleSmoother.h"
#include "dsp/PolyphaseFirResampler.h"
#include "dsp/SimdLanes.h"

#include <array>
#include <cstdint>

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

    // The four band filters side by side for a run of samples: in two pairs of lanes, which every
    // instruction set holds in its registers, or in one vector of four for wide registers.
    class PairedBands;
    class WideBands;
    template <typename Bands>
    class RunWith;
    using Run = RunWith<PairedBands>;
    using WideRun = RunWith<WideBands>;

private:
    void designBands();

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

// One call of process() taken apart, one sample at a time: the constructor does the call's set-up,
// step() takes one input sample (any number of them: every kMaxChunk samples end a chunk, as in
// process()), store() keeps the state. The four band filters run side by side in vectors. A
// sample may also be taken apart into begin() (the interpolator), four quarters (two oversampled
// values through the bands each) and end() (the decimator), so that a caller can place independent
// work between them.
class QuadrafuzzStage::PairedBands {
public:
    void load(const std::array<BandBiquad, kBandCount>& bands);
    void store(std::array<BandBiquad, kBandCount>& bands) const;

    // One oversampled value through the four bands, low to high.
    DoubleQuad step(double x)
    {
        const DoublePair xx = {x, x};
        const DoublePair lowOut = low.step(xx);
        const DoublePair highOut = high.step(xx);
        return DoubleQuad{lowOut[0], lowOut[1], highOut[0], highOut[1]};
    }

private:
    // Bands 0 and 1 share one pair of lanes, bands 2 and 3 the other.
    BiquadSection<DoublePair> low;
    BiquadSection<DoublePair> high;
};

class QuadrafuzzStage::WideBands {
public:
    void load(const std::array<BandBiquad, kBandCount>& bands);
    void store(std::array<BandBiquad, kBandCount>& bands) const;
    DoubleQuad step(double x) { return all.step(DoubleQuad{x, x, x, x}); }

private:
    BiquadSection<DoubleQuad> all;
};

template <typename Bands>
class QuadrafuzzStage::RunWith {
public:
    static constexpr int kQuarters = 4;

    explicit RunWith(QuadrafuzzStage& stage);

    float step(float x)
    {
        begin(x);
        for (int j = 0; j < kQuarters; ++j)
            quarter(j);
        return end();
    }

    void begin(float x)
    {
        input = x;
        if (bypass)
            return;
        if (position == kMaxChunk)
            endChunk();
        ++position;
        interpolator.step(gains.input * x, oversampled);
    }

    void quarter(int j)
    {
        if (bypass)
            return;
        for (int t = j * kPerQuarter; t < (j + 1) * kPerQuarter; ++t)
            bandSum[t] = shapedSum(oversampled[t]);
    }

    float end()
    {
        if (bypass)
            return input;
        return decimator.step(bandSum) * gains.wet + input * gains.dry;
    }

    void store();

private:
    static constexpr int kFactor = PolyphaseFirResampler::kFactor;
    static constexpr int kPerQuarter = kFactor / kQuarters;

    // One oversampled value through the four bands and their shapers, summed.
    float shapedSum(double x)
    {
        // Band shaper y = v (kappa + 3) (pi / 9) / (|v| kappa + pi) with kappa = 150 * band drive: a
        // gain of 1/3 at drive 0; with more drive, more gain for small signals and a ceiling near
        // pi (kappa + 3) / (9 kappa). v, kappa and both factors are single precision; the scaling by
        // pi / 9 and the division are double.
        constexpr double kPiOverNine = 0.3490658654106988;
        constexpr float kPiSingle = 3.1415927f;
        constexpr std::uint32_t kMagnitudeMask = 0x7fffffffu;
        const FloatQuad v = __builtin_convertvector(bands.step(x), FloatQuad);
        const FloatQuad absV = reinterpret_cast<FloatQuad>(reinterpret_cast<BitsQuad>(v) & kMagnitudeMask);
        const DoubleQuad numerator = __builtin_convertvector(v * kappaPlusThree, DoubleQuad) * kPiOverNine;
        const DoubleQuad denominator = __builtin_convertvector(absV * kappa + kPiSingle, DoubleQuad);
        const FloatQuad shaped = __builtin_convertvector(numerator / denominator, FloatQuad);
        return ((shaped[0] + shaped[1]) + shaped[2]) + shaped[3];
    }

    struct CallGains {
        float input;
        float dry;
        float wet;
    };
    // Steps the drive smoother and designs the bands on the first call.
    static CallGains beginCall(QuadrafuzzStage& stage);

    // At the end of every chunk, as process() does: the bands' decaying states are flushed.
    void endChunk();

    QuadrafuzzStage& owner;
    bool bypass;
    CallGains gains;
    int position = 0;
    FloatQuad kappa{};
    FloatQuad kappaPlusThree{};
    Bands bands;
    float input = 0.0f;
    float oversampled[kFactor] = {};
    float bandSum[kFactor] = {};
    PolyphaseFirResampler::Interpolator interpolator;
    PolyphaseFirResampler::Decimator decimator;
};

} // namespace scorchwire
