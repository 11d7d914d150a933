#pragma once

#include "dsp/CurveTables.h"
#include "dsp/OnePoleSmoother.h"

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
    // Both channels' circuits in one pass of SIMD lanes, with the same results as
    // left.process(leftBuffer, n) and right.process(rightBuffer, n).
    static void processPair(DiodeClipperModel& left, DiodeClipperModel& right, float* leftBuffer,
                            float* rightBuffer, int n);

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
    template <typename T, typename Input, typename Output>
    static void run(Circuit<T>& state, const Increments<T>& step, int n, Input input, Output output);

    float scream = 0.0f;
    OnePoleSmoother screamSmoother;
    float lvl = 0.25f;
    Circuit<double> circuit = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                               std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};
};

} // namespace scorchwire
