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
    float scream = 0.0f;
    OnePoleSmoother screamSmoother;
    float lvl = 0.25f;

    double tau = 0.0;
    double d = 0.0;
    double M = 0.0;
    double Vp1 = 0.0;
    double Vp2 = 0.0;
    double Up = 0.0;
    double P = 0.0;
    double Sp = 0.0;
    double Rp1 = 0.0;
    double Rp2 = 0.0;
    double Qp = 0.0;

    // The output network's terms for the last value of d, which settles within a few thousand
    // samples: the division is done only while d still moves. NaN: none yet.
    double networkD = std::numeric_limits<double>::quiet_NaN();
    double networkQq = 0.0;
    double networkJ = 0.0;
};

} // namespace scorchwire
