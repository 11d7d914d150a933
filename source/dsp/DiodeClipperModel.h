#pragma once

#include "dsp/CurveTables.h"
#include "dsp/KernelRates.h"
#include "dsp/OnePoleSmoother.h"
#include "dsp/SimdLanes.h"

#include <cmath>
#include <limits>

namespace scorchwire {

// Output circuit of "Clip Inferno": a discretised diode-feedback stage followed by an asymmetric
// output clipper, with its coefficients fixed for the design rate.
class DiodeClipperModel {
public:
    DiodeClipperModel();

    void setScream(float v) { scream = v; }
    // Re-initialises the scream smoother only; the circuit's own rate constant never changes.
    void setSmoothingRate(double rate);

    void process(float* buffer, int n);

    // The output clipper's static curve: the curve of the input's sign applied to |ae|, with
    // that sign restored (-0.0 reads the positive curve and gives a negative result).
    static double clipperOutput(double ae)
    {
        const bool negative = ae < 0.0; // -0.0 is not below zero
        const double q = (negative ? clipperCurveNegative : clipperCurvePositive).lookup(std::fabs(ae));
        return std::copysign(std::fabs(q), ae);
    }

    // Output level control derived from the scream setting on the last call.
    float level() const { return lvl; }

    // One call of process() taken apart, for one circuit (T = double) or two side by side
    // (T = DoublePair, lane 0 the left one): the constructor does the call's set-up and holds the
    // state in registers, step() is one sample, store() keeps the state. process(buffer, n) is
    // exactly a Run, n steps and store().
    template <typename T>
    class Run;

private:
    // The circuit's state, in one lane (double) or in two side by side (a pair of channels).
    template <typename T>
    struct Circuit {
        T tau, d, M, Vp1, Vp2, Up, P, Sp, Rp1, Rp2, Qp;
        // The output network's terms for the last value of d, which settles within a few
        // thousand samples: the division is done only while d still moves.
        T networkD, networkQq, networkJ;
    };
    // What one call adds per sample to tau, d and M.
    template <typename T>
    struct Increments {
        T t, u, v;
    };

    // Steps the scream smoother and updates the level, once per call.
    Increments<double> beginCall();

    float scream = 0.0f;
    OnePoleSmoother screamSmoother;
    float lvl = 0.25f;
    Circuit<double> circuit = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                               std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};
};

template <typename T>
class DiodeClipperModel::Run {
public:
    explicit Run(DiodeClipperModel& model) : Run(&model, nullptr) {}
    Run(DiodeClipperModel& left, DiodeClipperModel& right) : Run(&left, &right) {}

    T step(T x) { return back(front(x)); }

    // The circuit up to the output clipper's input, and from there to the output: step() is
    // back(front()). The two share no state, so a caller may run the front of the next sample
    // before the back of this one.
    T front(T x) { return frontEnd(frontStart(x)); }

    // front() in two halves: up to the feedback diodes' curve, then to the clipper's input.
    struct FrontHalf {
        T S0, delta, c, kappa;
    };

    FrontHalf frontStart(T x)
    {
        constexpr double f = 1.095880362452828;
        constexpr double g = -0.14108955456562763;
        constexpr double h = -0.7697603331553252;
        constexpr double l = 0.804528311900251;
        constexpr double m = -0.804528311900251;
        constexpr double o = 0.0041454;
        constexpr double r0 = 0.05350095357567101;
        constexpr double r1 = 0.9023598644364358;
        constexpr double kInputFeedback = 0.000829239653576842;
        constexpr double kDiodeSoftness = 3.0;

        Circuit<T>& s = state;
        s.tau = kControlPole * s.tau + increments.t;
        const T X = (500000.0 * s.tau + 5700.0) * o;
        const T V = x - (s.Vp2 * h + s.Vp1 * g) * f;
        const T U = kInputFeedback * s.Vp1 + m * s.Vp2 + l * V;
        s.P = r0 * ((1.0 - X) * s.Up + (1.0 + X) * U) + r1 * s.P;
        const T S0 = U * f;
        const T delta = s.P - S0;
        const T z = magnitude(delta) / (magnitude(delta) + kDiodeSoftness);
        const T c = magnitude(feedbackCurve(z));
        s.Vp2 = s.Vp1;
        s.Vp1 = V;
        s.Up = U;
        return {S0, delta, c, 0.75 * s.tau + 0.5};
    }

    T frontEnd(const FrontHalf& in)
    {
        constexpr double w = -0.9999951753867531;
        constexpr double A = 1.088435160816422;
        constexpr double B = -0.91874796376781;
        constexpr double C = 0.91874796376781;
        constexpr double Dk = 1.1846463462940695;
        constexpr double Ek = -1.6874744750945754;
        constexpr double Fk = 0.8433408300428958;
        constexpr double G = 2303912060.7361693;
        constexpr double kCouplingA = 1.85360131346578e-9;
        constexpr double kCouplingB = 9.26800656732889e-10;

        Circuit<T>& s = state;
        const T S = in.S0 - w * s.Sp + withSignOf(in.delta, in.c);
        const T R = (C * S + B * s.Sp) * A - (Fk * s.Rp2 + Ek * s.Rp1) * Dk;
        const T ae = (kCouplingA * in.kappa * s.Rp1 - kCouplingB * in.kappa * (s.Rp2 + R)) * G;
        s.Sp = S;
        s.Rp2 = s.Rp1;
        s.Rp1 = R;
        return ae;
    }

    T back(T ae)
    {
        constexpr double Z = 0.0593824228028504;
        constexpr double Y = 3.91923990498812e-5;

        Circuit<T>& s = state;
        const T ah = clipper(ae);
        s.M = kControlPole * s.M + increments.v;
        s.d = kControlPole * s.d + increments.u;
        if (!unchanged(s.d, s.networkD)) {
            s.networkQq = (Y - Y * s.d) * kDesignRate;
            s.networkJ = 1.0 / (s.networkQq + Z);
            s.networkD = s.d;
        }
        const T qq = s.networkQq;
        const T j = s.networkJ;
        const T Q = (qq - Z) * s.Qp * j + ah;
        const T y = Z * s.M * j * (s.Qp + Q);
        s.Qp = Q;
        return y;
    }

    void store() const;

private:
    static constexpr double kControlPole = 0.993;

    Run(DiodeClipperModel* first, DiodeClipperModel* second);

    // The circuit's few non-arithmetic steps, for one lane and for a pair of lanes.
    static double magnitude(double v) { return std::fabs(v); }
    static DoublePair magnitude(DoublePair v) { return scorchwire::magnitude(v); }
    double feedbackCurve(double z) const { return feedback.lookup(z); }
    DoublePair feedbackCurve(DoublePair z) const { return DoublePair{feedback.lookup(z[0]), feedback.lookup(z[1])}; }
    // As clipperOutput.
    double clipper(double ae) const
    {
        const double q = (ae < 0.0 ? clipperNegative : clipperPositive).lookup(std::fabs(ae));
        return std::copysign(std::fabs(q), ae);
    }
    DoublePair clipper(DoublePair ae) const { return DoublePair{clipper(ae[0]), clipper(ae[1])}; }
    static double withSignOf(double below, double value) { return below < 0.0 ? -value : value; }
    static DoublePair withSignOf(DoublePair below, DoublePair value)
    {
        return below < DoublePair{0.0, 0.0} ? -value : value;
    }
    static bool unchanged(double now, double before) { return now == before; }
    static bool unchanged(DoublePair now, DoublePair before) { return now[0] == before[0] && now[1] == before[1]; }

    DiodeClipperModel* models[2];
    Increments<T> increments;
    Circuit<T> state;
    CurveReader feedback{diodeFeedbackCurve};
    CurveReader clipperPositive{clipperCurvePositive};
    CurveReader clipperNegative{clipperCurveNegative};
};

} // namespace scorchwire
