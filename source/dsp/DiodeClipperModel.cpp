#include "dsp/DiodeClipperModel.h"

#include "dsp/CurveTables.h"
#include "dsp/KernelRates.h"
#include "dsp/SimdLanes.h"

#include <cmath>

namespace scorchwire {

namespace {
constexpr double kSmoothingMs = 4.0;
constexpr double kControlPole = 0.993;
constexpr double kControlStep = 0.007;
// The output network's fixed control and the rate its constants were designed for.
constexpr float kOutputControl = 0.0f;
constexpr double kCircuitRate = kDesignRate;

// Circuit constants, named as in the circuit's discretisation: each linear part of the stage's
// schematic (input coupling, diode feedback network, output coupling) turned into difference
// equations with the bilinear transform at the design rate, the diodes kept as static curves in
// the loop. The method is that of D. T. Yeh, J. S. Abel and J. O. Smith, "Simplified,
// physically-informed models of distortion and overdrive guitar effects pedals", DAFx 2007. In the
// equations below, f, g and h place the input network's poles near DC and near Nyquist; A = 1 / C,
// so (C S + B Sp) A is the coupling capacitor's difference S - Sp; Dk, Ek and Fk give the feedback
// network a pole at DC and one at 0.99906; G scales the output coupling's two taps
// (kCouplingA = 2 kCouplingB).
constexpr double f = 1.095880362452828;
constexpr double g = -0.14108955456562763;
constexpr double h = -0.7697603331553252;
constexpr double l = 0.804528311900251;
constexpr double m = -0.804528311900251;
constexpr double o = 0.0041454;
constexpr double r0 = 0.05350095357567101;
constexpr double r1 = 0.9023598644364358;
constexpr double w = -0.9999951753867531;
constexpr double A = 1.088435160816422;
constexpr double B = -0.91874796376781;
constexpr double C = 0.91874796376781;
constexpr double Dk = 1.1846463462940695;
constexpr double Ek = -1.6874744750945754;
constexpr double Fk = 0.8433408300428958;
constexpr double G = 2303912060.7361693;
constexpr double Z = 0.0593824228028504;
constexpr double Y = 3.91923990498812e-5;
constexpr double kInputFeedback = 0.000829239653576842;
constexpr double kDiodeSoftness = 3.0;
constexpr double kCouplingA = 1.85360131346578e-9;
constexpr double kCouplingB = 9.26800656732889e-10;
} // namespace

DiodeClipperModel::DiodeClipperModel()
{
    screamSmoother.init(kSmoothingMs, kDesignRate);
}

void DiodeClipperModel::setSmoothingRate(double rate)
{
    screamSmoother.init(kSmoothingMs, rate);
}

namespace {

// The circuit's few non-arithmetic steps, for one lane and for a pair of lanes.
double magnitude(double v) { return std::fabs(v); }
double feedbackCurve(double z) { return diodeFeedbackCurve.lookup(z); }
DoublePair feedbackCurve(DoublePair z)
{
    return DoublePair{diodeFeedbackCurve.lookup(z[0]), diodeFeedbackCurve.lookup(z[1])};
}
double clipper(double ae) { return DiodeClipperModel::clipperOutput(ae); }
DoublePair clipper(DoublePair ae)
{
    return DoublePair{DiodeClipperModel::clipperOutput(ae[0]), DiodeClipperModel::clipperOutput(ae[1])};
}
double withSignOf(double below, double value) { return below < 0.0 ? -value : value; }
DoublePair withSignOf(DoublePair below, DoublePair value)
{
    return below < DoublePair{0.0, 0.0} ? -value : value;
}
bool unchanged(double now, double before) { return now == before; }
bool unchanged(DoublePair now, DoublePair before) { return now[0] == before[0] && now[1] == before[1]; }

} // namespace

DiodeClipperModel::Increments<double> DiodeClipperModel::beginCall()
{
    const float s = static_cast<float>(screamSmoother.step(scream));
    lvl = static_cast<float>(0.45 - 0.2 * scream);
    const double levelDb = static_cast<float>(32.0 * lvl - 20.0);
    const double Lv = std::pow(10.0, 0.05 * levelDb);
    const double t = static_cast<float>(0.3 * s) * kControlStep;
    const double u = kControlStep - kControlStep * kOutputControl;
    const double v = kControlStep * Lv;
    return {t, u, v};
}

template <typename T, typename Input, typename Output>
void DiodeClipperModel::run(Circuit<T>& state, const Increments<T>& step, int n, Input input,
                            Output output)
{
    // The state lives in locals for the loop, so that it stays in registers.
    T tau = state.tau, d = state.d, M = state.M, P = state.P, Qp = state.Qp;
    T Vp1 = state.Vp1, Vp2 = state.Vp2, Up = state.Up, Sp = state.Sp;
    T Rp1 = state.Rp1, Rp2 = state.Rp2;
    T networkD = state.networkD, networkQq = state.networkQq, networkJ = state.networkJ;
    for (int i = 0; i < n; ++i) {
        const T x = input(i);
        tau = kControlPole * tau + step.t;
        const T X = (500000.0 * tau + 5700.0) * o;
        const T V = x - (Vp2 * h + Vp1 * g) * f;
        const T U = kInputFeedback * Vp1 + m * Vp2 + l * V;
        P = r0 * ((1.0 - X) * Up + (1.0 + X) * U) + r1 * P;
        const T S0 = U * f;
        const T delta = P - S0;
        const T z = magnitude(delta) / (magnitude(delta) + kDiodeSoftness);
        const T c = magnitude(feedbackCurve(z));
        const T S = S0 - w * Sp + withSignOf(delta, c);
        const T R = (C * S + B * Sp) * A - (Fk * Rp2 + Ek * Rp1) * Dk;
        const T kappa = 0.75 * tau + 0.5;
        const T ae = (kCouplingA * kappa * Rp1 - kCouplingB * kappa * (Rp2 + R)) * G;
        const T ah = clipper(ae);
        M = kControlPole * M + step.v;
        d = kControlPole * d + step.u;
        if (!unchanged(d, networkD)) {
            networkQq = (Y - Y * d) * kCircuitRate;
            networkJ = 1.0 / (networkQq + Z);
            networkD = d;
        }
        const T qq = networkQq;
        const T j = networkJ;
        const T Q = (qq - Z) * Qp * j + ah;
        output(i, Z * M * j * (Qp + Q));
        Qp = Q;
        Vp2 = Vp1;
        Vp1 = V;
        Sp = S;
        Up = U;
        Rp2 = Rp1;
        Rp1 = R;
    }
    state = {tau, d, M, Vp1, Vp2, Up, P, Sp, Rp1, Rp2, Qp, networkD, networkQq, networkJ};
}

void DiodeClipperModel::process(float* buffer, int n)
{
    const Increments<double> step = beginCall();
    run(circuit, step, n, [buffer](int i) { return static_cast<double>(buffer[i]); },
        [buffer](int i, double y) { buffer[i] = static_cast<float>(y); });
}

void DiodeClipperModel::processPair(DiodeClipperModel& left, DiodeClipperModel& right,
                                    float* leftBuffer, float* rightBuffer, int n)
{
    const Increments<double> a = left.beginCall();
    const Increments<double> b = right.beginCall();
    const Increments<DoublePair> step = {{a.t, b.t}, {a.u, b.u}, {a.v, b.v}};
    const Circuit<double>& l = left.circuit;
    const Circuit<double>& r = right.circuit;
    Circuit<DoublePair> state = {{l.tau, r.tau}, {l.d, r.d}, {l.M, r.M}, {l.Vp1, r.Vp1},
                                 {l.Vp2, r.Vp2}, {l.Up, r.Up}, {l.P, r.P}, {l.Sp, r.Sp},
                                 {l.Rp1, r.Rp1}, {l.Rp2, r.Rp2}, {l.Qp, r.Qp},
                                 {l.networkD, r.networkD}, {l.networkQq, r.networkQq},
                                 {l.networkJ, r.networkJ}};
    run(state, step, n,
        [leftBuffer, rightBuffer](int i) {
            return DoublePair{static_cast<double>(leftBuffer[i]), static_cast<double>(rightBuffer[i])};
        },
        [leftBuffer, rightBuffer](int i, DoublePair y) {
            leftBuffer[i] = static_cast<float>(y[0]);
            rightBuffer[i] = static_cast<float>(y[1]);
        });
    DiodeClipperModel* const models[2] = {&left, &right};
    for (int lane = 0; lane < 2; ++lane) {
        models[lane]->circuit = {state.tau[lane], state.d[lane], state.M[lane], state.Vp1[lane],
                                 state.Vp2[lane], state.Up[lane], state.P[lane], state.Sp[lane],
                                 state.Rp1[lane], state.Rp2[lane], state.Qp[lane],
                                 state.networkD[lane], state.networkQq[lane], state.networkJ[lane]};
    }
}

} // namespace scorchwire
