/*
 * Designs second-order low-, high- and band-pass sections from a frequency given as a fraction of
 * Nyquist and a Q, using alpha = sin(ω)/(2Q). Every coefficient is divided by a0 = 1 + alpha, so
 * the stored recursion has a leading coefficient of 1. At 0 and at Nyquist each design sets fixed
 * pass-through or silence coefficients instead of using the formulas. Coefficients and history
 * share one section, but clear and flushDenormals touch only the history.
 */
#include "dsp/BandBiquad.h"

#include <algorithm>
#include <cmath>

namespace scorchwire {

namespace {

constexpr double kPi = 3.141592653589793;
// Smallest normal single-precision magnitude, 2^-126.
constexpr double kSmallestNormalFloat = 1.1754943508222875e-38;

struct DesignTerms {
    double cosine;
    double alpha;
    double a0;
};

DesignTerms designTerms(double nu, double q)
{
    // A fraction of Nyquist maps to radians per sample: nu 0.5 gives ω = π/2, cosine 0, and with q
    // 0.7071 alpha ≈ 0.7071 and a0 ≈ 1.7071.
    const double omega = kPi * nu;
    const double alpha = std::sin(omega) / (2.0 * q);
    return { std::cos(omega), alpha, 1.0 + alpha };
}

} // namespace

void BandBiquad::setCoefficients(double b0, double b1, double b2, double a1, double a2)
{
    current.b0 = b0;
    current.b1 = b1;
    current.b2 = b2;
    current.a1 = a1;
    current.a2 = a2;
}

void BandBiquad::designLowPass(double normalisedFrequency, double q)
{
    const double nu = std::clamp(normalisedFrequency, 0.0, 1.0);
    // At Nyquist the low-pass passes everything: b0 = 1 makes y = x; at 0 every coefficient is 0,
    // giving silence.
    if (nu == 1.0) {
        setCoefficients(1.0, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    if (nu == 0.0) {
        setCoefficients(0.0, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    const DesignTerms w = designTerms(nu, q);
    // With nu 0.5 and q 0.7071: side ≈ 0.2929, b1 ≈ 0.5858, a1 = 0, a2 ≈ 0.1716, and the DC gain
    // is 1.1716 / 1.1716 = 1.
    const double side = (1.0 - w.cosine) / 2.0 / w.a0;
    setCoefficients(side, (1.0 - w.cosine) / w.a0, side, -2.0 * w.cosine / w.a0, (1.0 - w.alpha) / w.a0);
}

void BandBiquad::designHighPass(double normalisedFrequency, double q)
{
    const double nu = std::clamp(normalisedFrequency, 0.0, 1.0);
    if (nu == 1.0) {
        setCoefficients(0.0, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    if (nu == 0.0) {
        setCoefficients(1.0, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    const DesignTerms w = designTerms(nu, q);
    const double side = (1.0 + w.cosine) / 2.0 / w.a0;
    setCoefficients(side, -(1.0 + w.cosine) / w.a0, side, -2.0 * w.cosine / w.a0, (1.0 - w.alpha) / w.a0);
}

void BandBiquad::designBandPass(double normalisedFrequency, double q)
{
    const double nu = std::clamp(normalisedFrequency, 0.0, 1.0);
    if (nu == 1.0 || nu == 0.0) {
        setCoefficients(0.0, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    // A Q of 0 or less would make alpha infinite or negative, so the section passes the input
    // through instead.
    if (q <= 0.0) {
        setCoefficients(1.0, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    const DesignTerms w = designTerms(nu, q);
    // b0 and b2 are opposite and b1 is 0, so DC and Nyquist cancel.
    setCoefficients(w.alpha / w.a0, 0.0, -w.alpha / w.a0, -2.0 * w.cosine / w.a0, (1.0 - w.alpha) / w.a0);
}

void BandBiquad::clear()
{
    current.x1 = 0.0;
    current.x2 = 0.0;
    current.y1 = 0.0;
    current.y2 = 0.0;
}

void BandBiquad::flushDenormals()
{
    // History is zeroed only when the input history is exactly 0 and both outputs are below the
    // smallest normal float; anything else is kept.
    if (current.x1 == 0.0 && current.x2 == 0.0 && std::fabs(current.y1) < kSmallestNormalFloat
        && std::fabs(current.y2) < kSmallestNormalFloat) {
        current.y1 = 0.0;
        current.y2 = 0.0;
    }
}

} // namespace scorchwire
