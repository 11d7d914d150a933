/*
 * Sets up and closes one processing call of the diode clipper. beginCall steps the scream smoother
 * once per call and turns the setting into the per-sample increments that the Run adds to the
 * circuit's control states tau, d and M. The Run constructors copy the stored circuit into a
 * one-lane or two-lane working copy, and store() writes it back lane by lane. process() joins
 * these: a Run, one step per sample, then store().
 */
#include "dsp/DiodeClipperModel.h"

#include <cmath>

namespace scorchwire {

namespace {
constexpr double kSmoothingMs = 4.0;
constexpr double kControlStep = 0.007;
// The output network's fixed control.
constexpr float kOutputControl = 0.0f;
} // namespace

DiodeClipperModel::DiodeClipperModel()
{
    screamSmoother.init(kSmoothingMs, kDesignRate);
}

void DiodeClipperModel::setSmoothingRate(double rate)
{
    screamSmoother.init(kSmoothingMs, rate);
}

DiodeClipperModel::Increments<double> DiodeClipperModel::beginCall()
{
    const float s = static_cast<float>(screamSmoother.step(scream));
    // The level follows the raw scream setting, not the smoothed one: scream 0 gives 0.45 and
    // scream 1 gives 0.25.
    lvl = static_cast<float>(0.45 - 0.2 * scream);
    const double levelDb = static_cast<float>(32.0 * lvl - 20.0);
    // Worked through at scream 0: levelDb = 32 * 0.45 - 20 = -5.6, so Lv = 10^-0.28, about 0.52,
    // which M settles towards.
    const double Lv = std::pow(10.0, 0.05 * levelDb);
    // The Run applies tau = 0.993 * tau + t, so tau settles at t / 0.007 = 0.3 * s.
    const double t = static_cast<float>(0.3 * s) * kControlStep;
    // With the output control at 0, u equals the step, so d settles at 1.
    const double u = kControlStep - kControlStep * kOutputControl;
    const double v = kControlStep * Lv;
    return {t, u, v};
}

template <>
DiodeClipperModel::Run<double>::Run(DiodeClipperModel* first, DiodeClipperModel*)
    : models{first, nullptr}, increments(first->beginCall()), state(first->circuit)
{
}

template <>
DiodeClipperModel::Run<DoublePair>::Run(DiodeClipperModel* first, DiodeClipperModel* second)
    : models{first, second}
{
    // Each channel's smoother steps once, just as two single-channel Runs would step them.
    const Increments<double> a = first->beginCall();
    const Increments<double> b = second->beginCall();
    increments = Increments<DoublePair>{{a.t, b.t}, {a.u, b.u}, {a.v, b.v}};
    const Circuit<double>& l = first->circuit;
    const Circuit<double>& r = second->circuit;
    // The pairs are listed in the order of Circuit's members, since aggregate initialisation
    // assigns them by position.
    state = Circuit<DoublePair>{{l.tau, r.tau}, {l.d, r.d}, {l.M, r.M}, {l.Vp1, r.Vp1}, {l.Vp2, r.Vp2}, {l.Up, r.Up},
             {l.P, r.P}, {l.Sp, r.Sp}, {l.Rp1, r.Rp1}, {l.Rp2, r.Rp2}, {l.Qp, r.Qp},
             {l.networkD, r.networkD}, {l.networkQq, r.networkQq}, {l.networkJ, r.networkJ}};
}

template <>
void DiodeClipperModel::Run<double>::store() const
{
    models[0]->circuit = state;
}

template <>
void DiodeClipperModel::Run<DoublePair>::store() const
{
    for (int lane = 0; lane < 2; ++lane) {
        // Uses the same member order as the Circuit aggregate, taking one lane for each channel.
        models[lane]->circuit = {state.tau[lane], state.d[lane], state.M[lane], state.Vp1[lane],
                                 state.Vp2[lane], state.Up[lane], state.P[lane], state.Sp[lane],
                                 state.Rp1[lane], state.Rp2[lane], state.Qp[lane],
                                 state.networkD[lane], state.networkQq[lane], state.networkJ[lane]};
    }
}

void DiodeClipperModel::process(float* buffer, int n)
{
    Run<double> run(*this);
    for (int i = 0; i < n; ++i)
        buffer[i] = static_cast<float>(run.step(buffer[i]));
    // Without this, the call's state changes would be lost and the next call would restart from
    // the old state.
    run.store();
}

} // namespace scorchwire
