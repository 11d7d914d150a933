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

BiquadSection<DoubleQuad> quadOf(const std::array<BandBiquad, QuadrafuzzStage::kBandCount>& bands)
{
    BiquadSection<DoubleQuad> quad;
    for (int b = 0; b < QuadrafuzzStage::kBandCount; ++b) {
        const BiquadSection<double>& section = bands[b].section();
        quad.b0[b] = section.b0;
        quad.b1[b] = section.b1;
        quad.b2[b] = section.b2;
        quad.a1[b] = section.a1;
        quad.a2[b] = section.a2;
        quad.x1[b] = section.x1;
        quad.x2[b] = section.x2;
        quad.y1[b] = section.y1;
        quad.y2[b] = section.y2;
    }
    return quad;
}

BiquadSection<double> laneOf(const BiquadSection<DoubleQuad>& quad, int lane)
{
    BiquadSection<double> section;
    section.b0 = quad.b0[lane];
    section.b1 = quad.b1[lane];
    section.b2 = quad.b2[lane];
    section.a1 = quad.a1[lane];
    section.a2 = quad.a2[lane];
    section.x1 = quad.x1[lane];
    section.x2 = quad.x2[lane];
    section.y1 = quad.y1[lane];
    section.y2 = quad.y2[lane];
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
    Run run(*this);
    for (int i = 0; i < n; ++i)
        out[i] = run.step(in[i]);
    run.store();
}

QuadrafuzzStage::Run::CallGains QuadrafuzzStage::Run::beginCall(QuadrafuzzStage& stage)
{
    const float smoothedDrive = static_cast<float>(stage.driveSmoother.step(stage.controlGains[kDriveControl]));
    if (stage.designedFactor != kFactor)
        stage.designBands();
    return {stage.controlGains[kPreGainControl] * smoothedDrive, stage.controlGains[kDryControl] * smoothedDrive,
            stage.controlGains[kWetControl]};
}

QuadrafuzzStage::Run::Run(QuadrafuzzStage& stage)
    : owner(stage), bypass(stage.bypass), gains(bypass ? CallGains{} : beginCall(stage)),
      interpolator(stage.resampler), decimator(stage.resampler)
{
    if (bypass)
        return;
    for (int b = 0; b < kBandCount; ++b)
        kappa[b] = kShaperDriveScale * stage.controls[kLowDriveControl + b];
    kappaPlusThree = kappa + 3.0f;
    bands = quadOf(stage.bands);
}

void QuadrafuzzStage::Run::endChunk()
{
    for (int b = 0; b < kBandCount; ++b) {
        owner.bands[b].setSection(laneOf(bands, b));
        owner.bands[b].flushDenormals();
    }
    bands = quadOf(owner.bands);
    position = 0;
}

void QuadrafuzzStage::Run::store()
{
    if (bypass)
        return;
    if (position > 0)
        endChunk();
    interpolator.store();
    decimator.store();
}

} // namespace scorchwire
