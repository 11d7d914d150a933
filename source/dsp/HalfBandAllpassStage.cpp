/*
 * Designs the all-pass coefficients of a half-band IIR filter and gives them to each channel's two
 * oversampling stages. The transition width sets a modulus k and from it a nome q. The attenuation
 * and q fix an odd filter order. Each coefficient comes from a ratio of two q-series evaluated at
 * section index m. OversamplingChannels designs only channels it adds and then clears the memories
 * of all channels.
 */
#include "dsp/HalfBandAllpassStage.h"

#include <cmath>

namespace scorchwire {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A series term this small no longer changes the sum.
constexpr double kSeriesEnd = 1e-100;
// The series converge in a handful of terms for every usable width; this only bounds the loop.
constexpr int kMaxSeriesTerms = 1000;

constexpr double kSteepAttenuationDb = 69.0;
constexpr double kSteepTransitionWidth = 0.01;
constexpr double kRelaxedAttenuationDb = 69.0;
constexpr double kRelaxedTransitionWidth = 0.2;

// Sum over j of (-1)^j q^(j(j+1)) sin((2j + 1) m pi / order), stopped at the first term no larger
// than kSeriesEnd.
double numeratorSeries(double q, int order, int m)
{
    double sum = 0.0;
    for (int j = 0; j < kMaxSeriesTerms; ++j) {
        const double sign = (j % 2 == 0) ? 1.0 : -1.0;
        const double term = sign * std::pow(q, j * (j + 1)) * std::sin((2 * j + 1) * m * kPi / order);
        sum += term;
        if (std::fabs(term) <= kSeriesEnd)
            break;
    }
    return sum;
}

double denominatorSeries(double q, int order, int m)
{
    // The j = 0 term of this cosine series counts half, so the sum starts at 0.5 and the loop at j
    // = 1.
    double sum = 0.5;
    for (int j = 1; j < kMaxSeriesTerms; ++j) {
        const double sign = (j % 2 == 0) ? 1.0 : -1.0;
        const double term = sign * std::pow(q, j * j) * std::cos(2 * j * m * kPi / order);
        sum += term;
        if (std::fabs(term) <= kSeriesEnd)
            break;
    }
    return sum;
}

} // namespace

std::vector<double> designHalfBandAllpass(double attenuationDb, double transitionWidth)
{
    // The comparisons are negated so that NaN arguments also return an empty vector.
    if (!(attenuationDb > 0.0) || !(transitionWidth > 0.0 && transitionWidth < 0.5))
        return {};

    // For widths in (0, 0.5) the tangent's argument lies in (0, pi/4), so 0 < k < 1. Width 0.2
    // gives tan(0.15 pi)^2, about 0.2596.
    const double k = std::pow(std::tan((1.0 - 2.0 * transitionWidth) * kPi / 4.0), 2.0);
    const double kk = std::pow(1.0 - k * k, 0.25);
    const double e = 0.5 * (1.0 - kk) / (1.0 + kk);
    const double e4 = std::pow(e, 4.0);
    const double q = e * (1.0 + e4 * (2.0 + e4 * (15.0 + 150.0 * e4)));

    const double ripple = std::pow(10.0, -attenuationDb / 10.0);
    const double delta = ripple / (1.0 - ripple);
    // Both logarithms are negative. For 69 dB and width 0.2, q is about 0.00436 and delta about
    // 1.26e-7. That gives ceil(34.55 / 5.43) = 7, so there are 3 coefficients.
    int order = static_cast<int>(std::ceil(std::log(delta * delta / 16.0) / std::log(q)));
    // The order must be odd. Order 1 is raised to 3 so that at least one coefficient is produced.
    if (order % 2 == 0)
        ++order;
    if (order == 1)
        order = 3;

    std::vector<double> coefficients;
    const int count = (order - 1) / 2;
    coefficients.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int m = i + 1;
        const double ratio = std::pow(q, 0.25) * numeratorSeries(q, order, m) / denominatorSeries(q, order, m);
        const double w = ratio * ratio;
        const double x = std::sqrt((1.0 - w / k) * (1.0 - w * k)) / (1.0 + w);
        // Maps x into the first-order all-pass coefficient (1 - x) / (1 + x).
        coefficients.push_back((1.0 - x) / (1.0 + x));
    }
    return coefficients;
}

void OversamplingChannel::design()
{
    steep.setCoefficients(designHalfBandAllpass(kSteepAttenuationDb, kSteepTransitionWidth));
    relaxed.setCoefficients(designHalfBandAllpass(kRelaxedAttenuationDb, kRelaxedTransitionWidth));
}

void OversamplingChannels::setChannels(int count)
{
    // Channels already present keep their coefficients; only indices from previous up to the new
    // count are designed. A count of zero or less leaves no channels.
    const int previous = static_cast<int>(states.size());
    channelCount = count > 0 ? count : 0;
    states.resize(static_cast<std::size_t>(channelCount));
    for (int c = previous; c < channelCount; ++c)
        states[static_cast<std::size_t>(c)].design();
    reset();
}

void OversamplingChannels::reset()
{
    for (OversamplingChannel& state : states)
        state.clear();
}

} // namespace scorchwire
