/*
 * Runs a four-band fuzz on an eight-times oversampled stream. setControl turns controls into gains
 * and a bypass flag. Each process() call builds a Run that steps the drive smoother once, designs
 * the band filters if designedFactor differs from kFactor, and packs the four band biquads into
 * lanes. It then steps each sample and writes the filter and resampler state back in store().
 * RunWith is instantiated for two packings: PairedBands as two two-lane pairs, and WideBands as
 * one four-lane set. In bypass, none of this state is touched.
 */
#include "dsp/QuadrafuzzStage.h"

#include "dsp/KernelRates.h"

#include <cmath>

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

constexpr float kShaperDriveScale = 150.0f;

constexpr float kInitialControls[QuadrafuzzStage::kControlCount] = { 0.0f, 0.8f, 0.8f, 0.0f, 0.8f, 0.5f, 0.5f, 0.5f, 0.5f };

// Lane 0 holds first and lane 1 holds second.
BiquadSection<DoublePair> pairOf(const BiquadSection<double>& first, const BiquadSection<double>& second)
{
    BiquadSection<DoublePair> pair;
    setLane(pair, 0, first);
    setLane(pair, 1, second);
    return pair;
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
    // Bypass is on above 0.5. Indices up to kPreGainControl become gains of 10^(2.5v - 2), so 0
    // gives 0.01, 0.8 gives 1 and 1 gives about 3.16.
    if (index == kBypassControl)
        bypass = value > 0.5f;
    else if (index <= kPreGainControl)
        controlGains[index] = std::pow(10.0f, 2.5f * value - 2.0f);
}

void QuadrafuzzStage::designBands()
{
    // About 1.085, used by the outer low-pass and high-pass bands.
    const double outerQ = std::pow(10.0, kBandResonance / 20.0);
    for (int b = 0; b < kBandCount; ++b) {
        const BandDesign& design = kBandDesigns[b];
        // The frequency is divided by half the oversampled rate, since the filters run on the
        // eight-times stream.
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
        // A redesign restarts every filter and both resampler histories from silence.
        bands[b].clear();
    }
    resampler.clear();
    // Recording the factor keeps beginCall from redesigning on later calls.
    designedFactor = kFactor;
}

void QuadrafuzzStage::process(const float* in, float* out, int n)
{
    Run run(*this);
    for (int i = 0; i < n; ++i)
        out[i] = run.step(in[i]);
    run.store();
}

void QuadrafuzzStage::PairedBands::load(const std::array<BandBiquad, kBandCount>& bands)
{
    // Bands 0 and 1 form the low pair, and 2 and 3 the high pair; store() unpacks them in the same
    // order.
    low = pairOf(bands[0].section(), bands[1].section());
    high = pairOf(bands[2].section(), bands[3].section());
}

void QuadrafuzzStage::PairedBands::store(std::array<BandBiquad, kBandCount>& bands) const
{
    for (int lane = 0; lane < 2; ++lane) {
        bands[lane].setSection(laneOf(low, lane));
        bands[2 + lane].setSection(laneOf(high, lane));
    }
}

void QuadrafuzzStage::WideBands::load(const std::array<BandBiquad, kBandCount>& bands)
{
    for (int b = 0; b < kBandCount; ++b)
        setLane(all, b, bands[b].section());
}

void QuadrafuzzStage::WideBands::store(std::array<BandBiquad, kBandCount>& bands) const
{
    for (int b = 0; b < kBandCount; ++b)
        bands[b].setSection(laneOf(all, b));
}

template <typename Bands>
typename QuadrafuzzStage::RunWith<Bands>::CallGains QuadrafuzzStage::RunWith<Bands>::beginCall(QuadrafuzzStage& stage)
{
    // The smoother steps once per call, so the drive glides between calls but stays constant
    // within one.
    const float smoothedDrive = static_cast<float>(stage.driveSmoother.step(stage.controlGains[kDriveControl]));
    if (stage.designedFactor != kFactor)
        stage.designBands();
    return {stage.controlGains[kPreGainControl] * smoothedDrive, stage.controlGains[kDryControl] * smoothedDrive,
            stage.controlGains[kWetControl]};
}

// In bypass, beginCall is skipped and the gains stay zero, so neither the drive smoother nor band
// design advances.
template <typename Bands>
QuadrafuzzStage::RunWith<Bands>::RunWith(QuadrafuzzStage& stage)
    : owner(stage), bypass(stage.bypass), gains(bypass ? CallGains{} : beginCall(stage)),
      interpolator(stage.resampler), decimator(stage.resampler)
{
    if (bypass)
        return;
    // A band drive control of 0.8 gives a kappa of 120.
    for (int b = 0; b < kBandCount; ++b)
        kappa[b] = kShaperDriveScale * stage.controls[kLowDriveControl + b];
    kappaPlusThree = kappa + 3.0f;
    bands.load(stage.bands);
}

template <typename Bands>
void QuadrafuzzStage::RunWith<Bands>::endChunk()
{
    // Unpacking, flushing denormals in each band and repacking keeps denormal values out of the
    // filter state; position then starts a new chunk.
    bands.store(owner.bands);
    for (BandBiquad& band : owner.bands)
        band.flushDenormals();
    bands.load(owner.bands);
    position = 0;
}

template <typename Bands>
void QuadrafuzzStage::RunWith<Bands>::store()
{
    if (bypass)
        return;
    // Position 0 means no samples since the last endChunk, whose band state is already written
    // back.
    if (position > 0)
        endChunk();
    interpolator.store();
    decimator.store();
}

// The template members are defined only in this file, so both packings are instantiated here.
template class QuadrafuzzStage::RunWith<QuadrafuzzStage::PairedBands>;
template class QuadrafuzzStage::RunWith<QuadrafuzzStage::WideBands>;

} // namespace scorchwire
