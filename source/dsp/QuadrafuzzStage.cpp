#include "dsp/QuadrafuzzStage.h"
#include "dsp/KernelRates.h"

#include "dsp/SimdLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace scorchwire {

namespace {

// The block's own idea of the sample rate; nothing changes it.
constexpr double kRate = kDesignRate;
constexpr int kFactor = PolyphaseFirResampler::kFactor;
constexpr double kDriveSmoothingMs = 4.0;

// Band filter quality: the outer bands use 10^(r/20), the inner ones r itself.
constexpr double kBandResonance = 0.7071067811865476;

enum class BandShape { LowPass, BandPass, HighPass };

struct BandDesign {
    BandShape shape;
    double frequencyHz;
    bool outerBand;
};

constexpr std::array<BandDesign, QuadrafuzzStage::kBandCount> kBandDesigns = { {
    { BandShape::LowPass, 147.0, true },
    { BandShape::BandPass, 587.0, false },
    { BandShape::BandPass, 2490.0, false },
    { BandShape::HighPass, 4980.0, true },
} };

// Band shaper y = v (kappa + 3) (pi / 9) / (|v| kappa + pi) with kappa = 150 * band drive: a gain of 1/3
// at drive 0; with more drive, more gain for small signals and a ceiling near pi (kappa + 3) / (9 kappa).
// v, kappa and both factors are single precision; the scaling by pi / 9 and the division are double.
constexpr double kPiOverNine = 0.3490658654106988;
constexpr float kPiSingle = 3.1415927f;
constexpr float kShaperDriveScale = 150.0f;

constexpr float kInitialControls[QuadrafuzzStage::kControlCount] = { 0.0f, 0.8f, 0.8f, 0.0f, 0.8f, 0.5f, 0.5f, 0.5f, 0.5f };

// Bands 0 and 1 share one pair of lanes, bands 2 and 3 the other; the shaper takes all four at once.
constexpr int kLanesPerPair = 2;
static_assert(QuadrafuzzStage::kBandCount == 2 * kLanesPerPair);

// Clears the sign bit of a float: the absolute value.
constexpr std::uint32_t kMagnitudeMask = 0x7fffffffu;

BiquadSection<DoublePair> pairOf(const BiquadSection<double>& first, const BiquadSection<double>& second)
{
    BiquadSection<DoublePair> pair;
    pair.b0 = DoublePair { first.b0, second.b0 };
    pair.b1 = DoublePair { first.b1, second.b1 };
    pair.b2 = DoublePair { first.b2, second.b2 };
    pair.a1 = DoublePair { first.a1, second.a1 };
    pair.a2 = DoublePair { first.a2, second.a2 };
    pair.x1 = DoublePair { first.x1, second.x1 };
    pair.x2 = DoublePair { first.x2, second.x2 };
    pair.y1 = DoublePair { first.y1, second.y1 };
    pair.y2 = DoublePair { first.y2, second.y2 };
    return pair;
}

BiquadSection<double> laneOf(const BiquadSection<DoublePair>& pair, int lane)
{
    BiquadSection<double> section;
    section.b0 = pair.b0[lane];
    section.b1 = pair.b1[lane];
    section.b2 = pair.b2[lane];
    section.a1 = pair.a1[lane];
    section.a2 = pair.a2[lane];
    section.x1 = pair.x1[lane];
    section.x2 = pair.x2[lane];
    section.y1 = pair.y1[lane];
    section.y2 = pair.y2[lane];
    return section;
}

} // namespace

QuadrafuzzStage::QuadrafuzzStage()
{
    driveSmoother.init(kDriveSmoothingMs, kRate);
    for (int i = 0; i < kControlCount; ++i)
        setControl(i, kInitialControls[i]);
}

void QuadrafuzzStage::setControl(int index, float value)
{
    if (index < 0 || index >= kControlCount)
        return;
    controls[index] = value;
    if (index == kBypassControl)
        bypass = value > 0.5f;
    else if (index <= kPreGainControl)
        controlGains[index] = std::pow(10.0f, 2.5f * value - 2.0f);
}

void QuadrafuzzStage::designBands()
{
    const double outerQ = std::pow(10.0, kBandResonance / 20.0);
    for (int b = 0; b < kBandCount; ++b) {
        const BandDesign& design = kBandDesigns[b];
        const double nu = design.frequencyHz * 2.0 / (kFactor * kRate);
        const double q = design.outerBand ? outerQ : kBandResonance;
        switch (design.shape) {
        case BandShape::LowPass:
            bands[b].designLowPass(nu, q);
            break;
        case BandShape::BandPass:
            bands[b].designBandPass(nu, q);
            break;
        case BandShape::HighPass:
            bands[b].designHighPass(nu, q);
            break;
        }
        bands[b].clear();
    }
    resampler.clear();
    designedFactor = kFactor;
}

void QuadrafuzzStage::process(const float* in, float* out, int n)
{
    if (bypass) {
        if (n > 0 && in != out)
            std::memmove(out, in, sizeof(float) * static_cast<size_t>(n));
        return;
    }
    const float smoothedDrive = static_cast<float>(driveSmoother.step(controlGains[kDriveControl]));
    const float inputGain = controlGains[kPreGainControl] * smoothedDrive;
    const float dryGain = controlGains[kDryControl] * smoothedDrive;
    const float wetGain = controlGains[kWetControl];
    if (designedFactor != kFactor)
        designBands();

    for (int start = 0; start < n; start += kMaxChunk)
        processChunk(in + start, out + start, std::min(kMaxChunk, n - start), inputGain, dryGain, wetGain);
}

void QuadrafuzzStage::processChunk(const float* in, float* out, int n, float inputGain, float dryGain, float wetGain)
{
    constexpr int maxOversampled = kFactor * kMaxChunk;
    const int m = kFactor * n;

    float oversampled[maxOversampled];
    resampler.interpolate(in, inputGain, oversampled, n);

    // The four band recursions are independent: running two bands per vector and shaping all four
    // in the same pass keeps the divider busy while the recursions wait on their previous outputs.
    BiquadSection<DoublePair> lowPair = pairOf(bands[0].section(), bands[1].section());
    BiquadSection<DoublePair> highPair = pairOf(bands[2].section(), bands[3].section());
    FloatQuad kappa;
    for (int b = 0; b < kBandCount; ++b)
        kappa[b] = kShaperDriveScale * controls[kLowDriveControl + b];
    const FloatQuad kappaPlusThree = kappa + 3.0f;

    FloatQuad shaped[maxOversampled];
    for (int t = 0; t < m; ++t) {
        const double x = oversampled[t];
        const DoublePair xx = { x, x };
        const DoublePair low = lowPair.step(xx);
        const DoublePair high = highPair.step(xx);
        const FloatQuad v = __builtin_convertvector((DoubleQuad { low[0], low[1], high[0], high[1] }), FloatQuad);
        const FloatQuad absV = reinterpret_cast<FloatQuad>(reinterpret_cast<BitsQuad>(v) & kMagnitudeMask);
        const DoubleQuad numerator = __builtin_convertvector(v * kappaPlusThree, DoubleQuad) * kPiOverNine;
        const DoubleQuad denominator = __builtin_convertvector(absV * kappa + kPiSingle, DoubleQuad);
        shaped[t] = __builtin_convertvector(numerator / denominator, FloatQuad);
    }
    for (int lane = 0; lane < kLanesPerPair; ++lane) {
        bands[lane].setSection(laneOf(lowPair, lane));
        bands[kLanesPerPair + lane].setSection(laneOf(highPair, lane));
    }
    for (BandBiquad& band : bands)
        band.flushDenormals();

    float bandSum[maxOversampled];
    for (int t = 0; t < m; ++t)
        bandSum[t] = ((shaped[t][0] + shaped[t][1]) + shaped[t][2]) + shaped[t][3];

    float decimated[kMaxChunk];
    resampler.decimate(bandSum, decimated, n);
    for (int i = 0; i < n; ++i)
        out[i] = decimated[i] * wetGain + in[i] * dryGain;
}

} // namespace scorchwire
