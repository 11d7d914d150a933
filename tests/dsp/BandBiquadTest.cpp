/*
 * Tests BandBiquad, a second-order section with low-, high- and band-pass designs taking a
 * frequency nu as a fraction of Nyquist and a Q. Gains are measured by running an impulse through
 * a copy of the section and evaluating the discrete Fourier sum of the response at one frequency.
 * Parameterised cases check the gains at DC, the design frequency and Nyquist, and degenerate
 * designs that must collapse exactly to a pass-through or to silence; further tests cover the
 * state before design, clear, and denormal flushing.
 */
#include "dsp/BandBiquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace scorchwire {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kButterworthQ = 0.7071067811865476;

// Takes the section by value so the caller's section and its history stay untouched; clear zeroes
// the copy's history before the impulse.
std::vector<double> impulseResponse(BandBiquad section, int length)
{
    section.clear();
    std::vector<double> response;
    for (int i = 0; i < length; ++i)
        response.push_back(section.step(i == 0 ? 1.0 : 0.0));
    return response;
}

// Magnitude response at a fraction nu of the Nyquist frequency, from the (decayed) impulse response.
double gainAt(const BandBiquad& section, double nu)
{
    // 16384 samples; the 1e-9 tolerances below rely on the tested designs having decayed within
    // this length.
    const std::vector<double> h = impulseResponse(section, 1 << 14);
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < h.size(); ++i)
        sum += h[i] * std::polar(1.0, -kPi * nu * static_cast<double>(i));
    return std::abs(sum);
}

enum class Kind { LowPass, HighPass, BandPass };

BandBiquad designed(Kind kind, double nu, double q)
{
    BandBiquad section;
    if (kind == Kind::LowPass)
        section.designLowPass(nu, q);
    else if (kind == Kind::HighPass)
        section.designHighPass(nu, q);
    else
        section.designBandPass(nu, q);
    return section;
}

struct ResponseCase {
    Kind kind;
    double q;
    double gainAtZero;
    double gainAtCentre;
    double gainAtNyquist;
};

class BandBiquadResponse : public ::testing::TestWithParam<ResponseCase> {};

// Low- and high-pass reach a gain of Q at their corner; the band-pass peaks at 0 dB.
TEST_P(BandBiquadResponse, HasExpectedGainsAtDcCentreAndNyquist)
{
    const ResponseCase c = GetParam();
    // Every design is placed at a tenth of Nyquist.
    const double nu = 0.1;
    const BandBiquad section = designed(c.kind, nu, c.q);
    EXPECT_NEAR(gainAt(section, 0.0), c.gainAtZero, 1e-9);
    EXPECT_NEAR(gainAt(section, nu), c.gainAtCentre, 1e-9);
    EXPECT_NEAR(gainAt(section, 1.0), c.gainAtNyquist, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Designs, BandBiquadResponse,
    ::testing::Values(ResponseCase { Kind::LowPass, kButterworthQ, 1.0, kButterworthQ, 0.0 },
        ResponseCase { Kind::LowPass, 1.0848, 1.0, 1.0848, 0.0 },
        ResponseCase { Kind::HighPass, kButterworthQ, 0.0, kButterworthQ, 1.0 },
        ResponseCase { Kind::HighPass, 1.0848, 0.0, 1.0848, 1.0 },
        ResponseCase { Kind::BandPass, kButterworthQ, 0.0, 1.0, 0.0 },
        ResponseCase { Kind::BandPass, 3.0, 0.0, 1.0, 0.0 }));

struct LimitCase {
    Kind kind;
    double nu;
    double q;
    bool passesThrough; // otherwise silent
};

class BandBiquadLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BandBiquadLimits, DegenerateDesignsPassThroughOrGoSilent)
{
    const LimitCase c = GetParam();
    const std::vector<double> h = impulseResponse(designed(c.kind, c.nu, c.q), 16);
    for (size_t i = 0; i < h.size(); ++i)
        EXPECT_EQ(h[i], (c.passesThrough && i == 0) ? 1.0 : 0.0) << "sample " << i;
}

// A low-pass at or above Nyquist passes through and one at or below zero is silent; the high-pass
// mirrors this; a band-pass at either edge is silent, while a Q at or below zero makes it pass
// through.
INSTANTIATE_TEST_SUITE_P(Limits, BandBiquadLimits,
    ::testing::Values(LimitCase { Kind::LowPass, 1.0, kButterworthQ, true },
        LimitCase { Kind::LowPass, 1.7, kButterworthQ, true },
        LimitCase { Kind::LowPass, 0.0, kButterworthQ, false },
        LimitCase { Kind::LowPass, -0.3, kButterworthQ, false },
        LimitCase { Kind::HighPass, 1.0, kButterworthQ, false },
        LimitCase { Kind::HighPass, 0.0, kButterworthQ, true },
        LimitCase { Kind::BandPass, 1.0, kButterworthQ, false },
        LimitCase { Kind::BandPass, 0.0, kButterworthQ, false },
        LimitCase { Kind::BandPass, 0.3, 0.0, true },
        LimitCase { Kind::BandPass, 0.3, -1.0, true }));

TEST(BandBiquad, IsSilentUntilDesigned)
{
    // A default-constructed section outputs 0 even for an impulse.
    for (double sample : impulseResponse(BandBiquad {}, 8))
        EXPECT_EQ(sample, 0.0);
}

TEST(BandBiquad, ClearRestartsLikeAFreshSection)
{
    BandBiquad section;
    section.designLowPass(0.05, kButterworthQ);
    // Copied before running, so it holds the designed coefficients with untouched history.
    const BandBiquad fresh = section;
    for (int i = 0; i < 100; ++i)
        section.step(std::sin(0.3 * i));
    section.clear();
    // After clear the section must match the fresh copy sample for sample, so no history survives.
    EXPECT_EQ(impulseResponse(section, 64), impulseResponse(fresh, 64));
}

TEST(BandBiquad, FlushCutsOnlyATailBelowTheFloatRange)
{
    BandBiquad section;
    // A very low corner at 0.001 of Nyquist, so the tail decays slowly; flushDenormals is called
    // once after each 512-sample buffer.
    section.designLowPass(0.001, 1.0848);
    section.step(1.0);
    BandBiquad unflushed = section;
    constexpr int buffer = 512;
    double lastNonZero = 1.0;
    bool silent = false;
    // Runs up to 1000 buffers and stops after the first buffer that produced only zeros.
    for (int b = 0; b < 1000 && !silent; ++b) {
        silent = true;
        for (int i = 0; i < buffer; ++i) {
            const double y = section.step(0.0);
            unflushed.step(0.0);
            if (y != 0.0) {
                lastNonZero = y;
                silent = false;
            }
        }
        section.flushDenormals();
    }
    ASSERT_TRUE(silent);
    // The last non-zero output was already below the smallest normal float, so flushing only cut
    // values float cannot hold as normal numbers.
    EXPECT_LT(std::fabs(lastNonZero), std::numeric_limits<float>::min());
    // Left alone, the double-precision tail would still be running.
    EXPECT_NE(unflushed.step(0.0), 0.0);
}

TEST(BandBiquad, FlushLeavesARingingSectionAlone)
{
    // Two samples after the impulse the band-pass still rings far above the flush level, so
    // flushing must change nothing: outputs match the unflushed copy exactly.
    BandBiquad section;
    section.designBandPass(0.2, kButterworthQ);
    section.step(1.0);
    section.step(0.0);
    section.step(0.0);
    BandBiquad unflushed = section;
    section.flushDenormals();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(section.step(0.0), unflushed.step(0.0));
}

} // namespace
} // namespace scorchwire
