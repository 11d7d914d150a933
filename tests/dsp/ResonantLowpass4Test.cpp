/*
 * Exercises a four-pole resonant filter whose per-sample process() takes a mode, an input, a
 * cutoff and a resonance, and a lanes wrapper that runs several such filters side by side. Settled
 * responses to a constant input and to an alternating ±1 input pin down what each mode's tap gives
 * at DC and at Nyquist. Measured gains check how the cutoff and the resonance act. Other tests
 * check that silent modes keep the filter's state moving, that reset() matches a new filter, and
 * that the lanes wrapper writes its state back through store(). Outputs are compared within
 * kNoiseTolerance where filters reach a state by different routes, and exactly where one filter's
 * state is copied from another.
 */
#include "dsp/ResonantLowpass4.h"

#include "ToneMeasurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace scorchwire {
namespace {

constexpr double kRate = 48000.0;
// The anti-denormal noise adds up to about 2e-5 to every input sample.
constexpr double kNoiseTolerance = 1e-4;

// Settled output for a constant input, or the settled amplitude for an alternating one.
double settledResponse(int mode, float cutoff, float resonance, bool alternating)
{
    ResonantLowpass4 filter;
    float y = 0.0f;
    float sign = 1.0f;
    // 20000 samples let the response settle. The alternating input flips sign on each sample,
    // which is the Nyquist tone, so the magnitude of the last output is its amplitude.
    for (int n = 0; n < 20000; ++n) {
        y = filter.process(static_cast<ResonantLowpass4::Mode>(mode), alternating ? sign : 1.0f, cutoff, resonance);
        sign = -sign;
    }
    return alternating ? std::fabs(y) : y;
}

double gainAt(int mode, float cutoff, float resonance, double frequency)
{
    ResonantLowpass4 filter;
    // The filter is captured by reference, so each call from test::gainAt continues the same
    // filter's state.
    return test::gainAt([&](float x) { return filter.process(static_cast<ResonantLowpass4::Mode>(mode), x, cutoff, resonance); }, frequency, kRate);
}

// One row of the parameterised table. The mode is an int so that values beyond the enum can be
// tried; the other two fields are the expected settled DC output and Nyquist amplitude.
struct TapCase {
    int mode;
    double dcResponse;
    double nyquistAmplitude;
};

class ResonantLowpass4Taps : public ::testing::TestWithParam<TapCase> {};

TEST_P(ResonantLowpass4Taps, DcAndNyquistResponsesMatchTheTap)
{
    const TapCase tap = GetParam();
    // Resonance 0 lets the ideal tap values hold, and three cutoffs show that they do not depend
    // on the cutoff.
    for (float cutoff : {0.1f, 0.4f, 0.8f}) {
        EXPECT_NEAR(settledResponse(tap.mode, cutoff, 0.0f, false), tap.dcResponse, kNoiseTolerance) << cutoff;
        EXPECT_NEAR(settledResponse(tap.mode, cutoff, 0.0f, true), tap.nyquistAmplitude, kNoiseTolerance) << cutoff;
    }
}

// The rows follow from the taps. For example, bandpass-minus-input is the bandpass (0 at DC, 0 at
// Nyquist) less the input: -1 at DC, and 0 - (±1) at Nyquist, which has amplitude 1. Mode 5,
// beyond kBandpassMinusInput, must give silence like kSilent.
INSTANTIATE_TEST_SUITE_P(AllModes, ResonantLowpass4Taps,
                         ::testing::Values(TapCase{ResonantLowpass4::kSilent, 0.0, 0.0},
                                           TapCase{ResonantLowpass4::kLowpass, 1.0, 0.0},
                                           TapCase{ResonantLowpass4::kHighpass, 0.0, 1.0},
                                           TapCase{ResonantLowpass4::kBandpass, 0.0, 0.0},
                                           TapCase{ResonantLowpass4::kBandpassMinusInput, -1.0, 1.0},
                                           TapCase{5, 0.0, 0.0}));

TEST(ResonantLowpass4, ZeroResonanceNeverRaisesAnyFrequency)
{
    for (float cutoff : {0.08f, 0.3f, 0.7f}) {
        // The 1.001 bound leaves room for measurement error and the added noise.
        for (double frequency : {100.0, 1000.0, 3000.0, 8000.0, 16000.0})
            EXPECT_LE(gainAt(ResonantLowpass4::kLowpass, cutoff, 0.0f, frequency), 1.0 + 1e-3);
    }
}

TEST(ResonantLowpass4, ResonanceLowersDcAndRaisesAPeak)
{
    const float cutoff = 0.3f;
    const double dc = settledResponse(ResonantLowpass4::kLowpass, cutoff, 0.9f, false);
    EXPECT_LT(dc, 0.5);
    double peak = 0.0;
    // Starts at 200 Hz and steps up by factors of 1.1, about 49 frequencies below 20 kHz, keeping
    // the largest gain.
    for (double frequency = 200.0; frequency < 20000.0; frequency *= 1.1)
        peak = std::max(peak, gainAt(ResonantLowpass4::kLowpass, cutoff, 0.9f, frequency));
    EXPECT_GT(peak, 4.0 * dc);
}

TEST(ResonantLowpass4, FullyOpenLowpassPassesTheInput)
{
    ResonantLowpass4 filter;
    // Cutoff 1 with resonance 0 must pass each sample with no delay, so every output is compared
    // with the input of the same sample.
    for (int n = 0; n < 2000; ++n) {
        const float x = static_cast<float>(std::sin(0.37 * n) + 0.5 * std::sin(2.9 * n));
        EXPECT_NEAR(filter.process(ResonantLowpass4::kLowpass, x, 1.0f, 0.0f), x, kNoiseTolerance) << n;
    }
}

TEST(ResonantLowpass4, LowpassCornerRisesWithTheCutoff)
{
    double previousCorner = 0.0;
    for (float cutoff : {0.1f, 0.2f, 0.4f, 0.6f}) {
        double low = 10.0;
        double high = 23000.0;
        // Bisects on a log scale between 10 Hz and 23 kHz for the frequency where the gain falls
        // through sqrt(0.5), the -3 dB corner. Thirty geometric halvings shrink the ratio of the
        // bounds to within about 1e-8 of 1.
        for (int i = 0; i < 30; ++i) {
            const double middle = std::sqrt(low * high);
            (gainAt(ResonantLowpass4::kLowpass, cutoff, 0.0f, middle) > std::sqrt(0.5) ? low : high) = middle;
        }
        // Each corner must lie at least 20% above the previous cutoff's corner.
        EXPECT_GT(low, 1.2 * previousCorner) << cutoff;
        previousCorner = low;
    }
}

TEST(ResonantLowpass4, SilentModesKeepFiltering)
{
    // Mode 5 is outside the named range and is silent too.
    for (int silentMode : {0, 5}) {
        ResonantLowpass4 switched;
        ResonantLowpass4 reference;
        for (int n = 0; n < 3000; ++n) {
            const float x = static_cast<float>(std::sin(0.05 * n));
            const float expected = reference.process(ResonantLowpass4::kLowpass, x, 0.2f, 0.5f);
            // For the first 1000 samples the switched filter runs a silent mode and must output
            // exactly zero. It then switches to lowpass and must at once match a reference that
            // ran lowpass throughout, which holds only if its state kept updating while silent.
            const float actual = switched.process(n < 1000 ? static_cast<ResonantLowpass4::Mode>(silentMode) : ResonantLowpass4::kLowpass, x, 0.2f, 0.5f);
            if (n < 1000)
                EXPECT_EQ(actual, 0.0f);
            else
                EXPECT_NEAR(actual, expected, kNoiseTolerance) << n;
        }
    }
}

TEST(ResonantLowpass4, ResetMatchesAFreshFilter)
{
    ResonantLowpass4 used;
    // High resonance and a constant 0.9 input leave real state behind for reset() to clear.
    for (int n = 0; n < 500; ++n)
        used.process(ResonantLowpass4::kLowpass, 0.9f, 0.3f, 0.8f);
    used.reset();
    ResonantLowpass4 fresh;
    for (int n = 0; n < 500; ++n) {
        const float x = static_cast<float>(std::sin(0.1 * n));
        EXPECT_NEAR(used.process(ResonantLowpass4::kHighpass, x, 0.3f, 0.8f),
                    fresh.process(ResonantLowpass4::kHighpass, x, 0.3f, 0.8f), kNoiseTolerance);
    }
}

// Two filters side by side in lanes give exactly what each gives alone, with its own noise, in every
// mode, the cut-off moving every sample; a single lane leaves a second filter untouched.
TEST(ResonantLowpass4Lanes, MatchFiltersRunAlone)
{
    for (int mode = ResonantLowpass4::kSilent; mode <= ResonantLowpass4::kBandpassMinusInput; ++mode) {
        ResonantLowpass4 aloneL, aloneR, lanesL, lanesR;
        // One sample through aloneR moves its state away from aloneL's, and lanesR copies that
        // state. Each lane must therefore keep its own filter's state rather than share one.
        aloneR.process(ResonantLowpass4::kLowpass, 0.3f, 0.5f, 0.2f); // different noise positions
        lanesR = aloneR;
        ResonantLowpass4* filters[2] = {&lanesL, &lanesR};
        // The unused slots of FloatLanes carry zeros.
        ResonantLowpass4Lanes lanes(filters, 2);
        const auto m = static_cast<ResonantLowpass4::Mode>(mode);
        for (int n = 0; n < 3000; ++n) {
            const float xL = static_cast<float>(std::sin(0.05 * n));
            const float xR = 0.5f * static_cast<float>(std::sin(0.011 * n + 1.0));
            // The cutoff ramps from 0.2 to 0.794 and jumps back every 100 samples, so the
            // coefficients change on every sample.
            const float cutoff = 0.2f + 0.6f * static_cast<float>(n % 100) / 100.0f;
            const FloatLanes y = lanes.process(m, FloatLanes{xL, xR, 0.0f, 0.0f}, cutoff, 0.7f);
            // ASSERT_EQ demands bit-identical output and stops at the first mismatch.
            ASSERT_EQ(y[0], aloneL.process(m, xL, cutoff, 0.7f)) << "mode " << mode << " sample " << n;
            ASSERT_EQ(y[1], aloneR.process(m, xR, cutoff, 0.7f)) << "mode " << mode << " sample " << n;
        }
        // After store(), the filters' own process() must continue exactly like the filters run
        // alone, so store() writes the lanes' state back into lanesL and lanesR.
        lanes.store();
        EXPECT_EQ(lanesL.process(m, 0.25f, 0.5f, 0.1f), aloneL.process(m, 0.25f, 0.5f, 0.1f));
        EXPECT_EQ(lanesR.process(m, 0.25f, 0.5f, 0.1f), aloneR.process(m, 0.25f, 0.5f, 0.1f));
    }
    ResonantLowpass4 used, untouched, fresh;
    ResonantLowpass4* one[1] = {&used};
    // A wrapper over one filter. Its second input lane has no filter behind it, and store() must
    // write only to used.
    ResonantLowpass4Lanes single(one, 1);
    single.process(ResonantLowpass4::kLowpass, FloatLanes{1.0f, 1.0f, 0.0f, 0.0f}, 0.5f, 0.5f);
    single.store();
    EXPECT_EQ(untouched.process(ResonantLowpass4::kLowpass, 0.5f, 0.5f, 0.5f),
              fresh.process(ResonantLowpass4::kLowpass, 0.5f, 0.5f, 0.5f));
}

} // namespace
} // namespace scorchwire
