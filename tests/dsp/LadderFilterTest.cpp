/*
 * Tests LadderFilter. It checks each output mode's -3 dB corner against matched one-pole sections,
 * pass-band gain equal to the drive, the resonance peak, the clamps on cutoff, resonance and
 * drive, the saturator's settled values, and that init keeps pole states. It also checks that
 * LadderFilterLanes matches separate filters bit for bit. makeFilter builds every filter by
 * calling init first and then the setters. Gains come from test::gainAt on a new filter per
 * frequency, and minus3DbPoint bisects such gains to find a corner. Lane tests copy filters, run
 * them side by side, and check that store writes the lane state back into the attached filters
 * only.
 */
#include "dsp/LadderFilter.h"

#include "ToneMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scorchwire {
namespace {

// Returns the filter by value, so every caller gets its own independent state.
LadderFilter makeFilter(double rate, int mode, float cutoff, float resonance, float drive = 1.0f)
{
    LadderFilter filter;
    filter.init(static_cast<float>(rate));
    filter.setDrive(drive);
    filter.setMode(static_cast<LadderFilter::Mode>(mode));
    filter.setCutoff(cutoff);
    filter.setResonance(resonance);
    return filter;
}

double gainAt(double rate, int mode, float cutoff, float resonance, double frequency)
{
    LadderFilter filter = makeFilter(rate, mode, cutoff, resonance);
    // Builds a new filter for each measured frequency, so no state carries from one measurement to
    // the next.
    return test::gainAt([&](float x) { return filter.process(x); }, frequency, rate, 4096, 16384);
}

// The frequency between low and high where the gain crosses -3 dB of the reference gain.
double minus3DbPoint(double rate, int mode, float cutoff, double low, double high, double reference)
{
    // sqrt(0.5) is -3 dB. With a reference of 1 the target gain is about 0.7071.
    const double level = reference * std::sqrt(0.5);
    // For a high-pass the gain at the low end is below the target, which flips which end of the
    // interval a below-target middle replaces.
    const bool risingWithFrequency = gainAt(rate, mode, cutoff, 0.0f, low) < level;
    for (int i = 0; i < 24; ++i) {
        // Uses the geometric midpoint, so the interval halves on a logarithmic frequency scale. 24
        // halvings of a 2:1 range leave a negligible width.
        const double middle = std::sqrt(low * high);
        const bool below = gainAt(rate, mode, cutoff, 0.0f, middle) < level;
        (below == risingWithFrequency ? low : high) = middle;
    }
    return std::sqrt(low * high);
}

// mode holds a LadderFilter::Mode value as an int.
struct CornerCase {
    int mode;
    double rate;
    float cutoff;
    // Expected corner over cut-off for four (or two) matched one-pole sections, and the peak
    // gain of the band-pass responses at the cut-off (1 for the others).
    double cornerRatio;
    double tolerance;
};

class LadderFilterCorners : public ::testing::TestWithParam<CornerCase> {};

TEST_P(LadderFilterCorners, Minus3DbPointFollowsTheCutoff)
{
    const CornerCase c = GetParam();
    const double expected = c.cornerRatio * c.cutoff;
    // The search brackets 0.7 to 1.4 times the expected corner. For example, kLowpass24 at 1000 Hz
    // expects 435 Hz and searches 304.5 to 609 Hz. The reference is 1 because drive is 1.
    const double measured = minus3DbPoint(c.rate, c.mode, c.cutoff, 0.7 * expected, 1.4 * expected, 1.0);
    // Compares the ratio, so the tolerance is relative: 0.03 means within 3 %.
    EXPECT_NEAR(measured / expected, 1.0, c.tolerance) << "measured " << measured << " Hz, expected " << expected;
}

// Low-pass: |H|^n = 1/2 at sqrt(2^(2/n) - 1) x cut-off. Band-pass 2H(1-H) and 4H^2(1-H)^2 peak at
// the cut-off with gain 1; their corners lie at sqrt(2) -+ 1 and 0.5456 / 1.8328 x cut-off.
// High-pass: 1/0.435 and 1/0.644 x cut-off; the input term of the high-pass sums is not
// interpolated like the ladder's sub-steps, which pulls those corners down by up to 15 %.
INSTANTIATE_TEST_SUITE_P(
    Modes, LadderFilterCorners,
    ::testing::Values(CornerCase{LadderFilter::kLowpass24, 48000.0, 1000.0f, 0.4350, 0.03},
                      CornerCase{LadderFilter::kLowpass24, 44100.0, 250.0f, 0.4350, 0.03},
                      CornerCase{LadderFilter::kLowpass24, 96000.0, 2000.0f, 0.4350, 0.03},
                      CornerCase{LadderFilter::kLowpass12, 48000.0, 1000.0f, 0.6436, 0.03},
                      CornerCase{LadderFilter::kLowpass12, 96000.0, 2000.0f, 0.6436, 0.03},
                      CornerCase{LadderFilter::kBandpass24, 48000.0, 1000.0f, 0.5456, 0.03},
                      CornerCase{LadderFilter::kBandpass24, 96000.0, 1000.0f, 1.8328, 0.05},
                      CornerCase{LadderFilter::kBandpass12, 44100.0, 250.0f, 0.4142, 0.03},
                      CornerCase{LadderFilter::kBandpass12, 96000.0, 1000.0f, 2.4142, 0.05},
                      CornerCase{LadderFilter::kHighpass24, 48000.0, 1000.0f, 2.2986, 0.15},
                      CornerCase{LadderFilter::kHighpass24, 96000.0, 250.0f, 2.2986, 0.15},
                      CornerCase{LadderFilter::kHighpass12, 48000.0, 1000.0f, 1.5538, 0.15},
                      CornerCase{LadderFilter::kHighpass12, 96000.0, 250.0f, 1.5538, 0.15}));

TEST(LadderFilter, PassBandGainIsTheDrive)
{
    // Low-pass modes are measured at 30 Hz, band-pass modes at their cutoff where they peak at 1,
    // and the high-pass at 10000 Hz, far above its 200 Hz cutoff.
    EXPECT_NEAR(gainAt(48000.0, LadderFilter::kLowpass24, 2000.0f, 0.0f, 30.0), 1.0, 0.01);
    EXPECT_NEAR(gainAt(48000.0, LadderFilter::kLowpass12, 2000.0f, 0.0f, 30.0), 1.0, 0.01);
    EXPECT_NEAR(gainAt(48000.0, LadderFilter::kBandpass24, 1000.0f, 0.0f, 1000.0), 1.0, 0.05);
    EXPECT_NEAR(gainAt(48000.0, LadderFilter::kBandpass12, 1000.0f, 0.0f, 1000.0), 1.0, 0.05);
    EXPECT_NEAR(gainAt(96000.0, LadderFilter::kHighpass24, 200.0f, 0.0f, 10000.0), 1.0, 0.05);

    // A drive of 2 doubles the pass-band gain to 2.
    LadderFilter doubled = makeFilter(48000.0, LadderFilter::kLowpass24, 2000.0f, 0.0f, 2.0f);
    EXPECT_NEAR(test::gainAt([&](float x) { return doubled.process(x); }, 30.0, 48000.0), 2.0, 0.02);
}

TEST(LadderFilter, ResonancePeaksNearTheCutoff)
{
    const double rate = 48000.0;
    const float cutoff = 1000.0f;
    LadderFilter filter = makeFilter(rate, LadderFilter::kLowpass24, cutoff, 0.9f);
    // Gain at 20 Hz serves as the low-frequency reference for the peak height.
    const double dc = test::gainAt([&](float x) { return filter.process(x); }, 20.0, rate);
    double peakGain = 0.0;
    double peakFrequency = 0.0;
    // Sweeps 500 to 2000 Hz in 1 % steps, building a new filter at each frequency.
    for (double frequency = 500.0; frequency < 2000.0; frequency *= 1.01) {
        const double gain = gainAt(rate, LadderFilter::kLowpass24, cutoff, 0.9f, frequency);
        if (gain > peakGain) {
            peakGain = gain;
            peakFrequency = frequency;
        }
    }
    EXPECT_NEAR(peakFrequency / cutoff, 1.0, 0.05);
    EXPECT_GT(peakGain, 10.0 * dc);
}

// Runs two filters on the same noise and tells whether their outputs are identical.
bool sameOutput(LadderFilter a, LadderFilter b)
{
    for (int n = 0; n < 4000; ++n) {
        // A fixed product of two sines, so both filters and every call see the same input.
        const float x = static_cast<float>(std::sin(0.3 * n) * std::cos(0.071 * n));
        if (a.process(x) != b.process(x))
            return false;
    }
    return true;
}

TEST(LadderFilter, CutoffIsClampedToFiveHertzAndTheTopOfTheBand)
{
    const double rate = 48000.0;
    LadderFilter low = makeFilter(rate, LadderFilter::kLowpass24, 1.0f, 0.5f);
    // A 1 Hz cutoff becomes 5 Hz. Matching 5 Hz while differing from 6 Hz shows a clamp rather
    // than a coarse step.
    EXPECT_EQ(low.cutoffHz(), 5.0f);
    EXPECT_TRUE(sameOutput(low, makeFilter(rate, LadderFilter::kLowpass24, 5.0f, 0.5f)));
    EXPECT_FALSE(sameOutput(low, makeFilter(rate, LadderFilter::kLowpass24, 6.0f, 0.5f)));

    LadderFilter high = makeFilter(rate, LadderFilter::kLowpass24, 1e6f, 0.5f);
    // 0.425 × 48000 = 20400 Hz. A lower 19200 Hz cutoff still gives different output, so the clamp
    // sits exactly at the top.
    EXPECT_EQ(high.cutoffHz(), 0.425f * 48000.0f);
    EXPECT_TRUE(sameOutput(high, makeFilter(rate, LadderFilter::kLowpass24, 0.425f * 48000.0f, 0.5f)));
    EXPECT_FALSE(sameOutput(high, makeFilter(rate, LadderFilter::kLowpass24, 0.4f * 48000.0f, 0.5f)));

    LadderFilter undefined = makeFilter(rate, LadderFilter::kLowpass24, std::nanf(""), 0.5f);
    // A NaN cutoff also ends at the 5 Hz floor.
    EXPECT_EQ(undefined.cutoffHz(), 5.0f);
}

TEST(LadderFilter, ResonanceAndDriveAreClamped)
{
    const double rate = 44100.0;
    // Resonance 5 acts as 1.8 and -1 as 0. Drive 9 acts as 4.
    EXPECT_TRUE(sameOutput(makeFilter(rate, 0, 800.0f, 5.0f), makeFilter(rate, 0, 800.0f, 1.8f)));
    EXPECT_TRUE(sameOutput(makeFilter(rate, 0, 800.0f, -1.0f), makeFilter(rate, 0, 800.0f, 0.0f)));
    EXPECT_TRUE(sameOutput(makeFilter(rate, 0, 800.0f, 0.5f, 9.0f), makeFilter(rate, 0, 800.0f, 0.5f, 4.0f)));

    // A negative drive gives exactly zero output for a constant 1.0 input.
    LadderFilter muted = makeFilter(rate, 0, 800.0f, 0.5f, -2.0f);
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ(muted.process(1.0f), 0.0f);
}

// A constant input settles every pole at the saturator's output.
float settledLowpass(float input)
{
    // 5000 samples at a 2000 Hz cutoff with no resonance let all four poles settle to within the
    // test tolerance.
    LadderFilter filter = makeFilter(48000.0, LadderFilter::kLowpass24, 2000.0f, 0.0f);
    float y = 0.0f;
    for (int n = 0; n < 5000; ++n)
        y = filter.process(input);
    return y;
}

// The saturator's rational curve meets the clamp at |u| = 3, where both give exactly 1.
TEST(LadderFilter, SaturatorReachesFullScaleAtThreeAndStaysThere)
{
    constexpr float kSettleTolerance = 1e-5f;
    EXPECT_NEAR(settledLowpass(3.0f), 1.0f, kSettleTolerance);
    EXPECT_NEAR(settledLowpass(-3.0f), -1.0f, kSettleTolerance);
    EXPECT_NEAR(settledLowpass(100.0f), 1.0f, kSettleTolerance);
    EXPECT_NEAR(settledLowpass(-100.0f), -1.0f, kSettleTolerance);
    // Between 0 and 3 the curve bends gradually. An input of 2 settles at 62/63, 1 at 28/36, and
    // 0.01 stays at nearly 0.01. Inputs of 100 give the same ±1 as ±3.
    EXPECT_NEAR(settledLowpass(2.0f), 62.0f / 63.0f, kSettleTolerance);
    EXPECT_NEAR(settledLowpass(1.0f), 28.0f / 36.0f, kSettleTolerance);
    EXPECT_NEAR(settledLowpass(0.01f), 0.01f, kSettleTolerance);
}

TEST(LadderFilter, InitKeepsThePoleStates)
{
    LadderFilter filter = makeFilter(48000.0, LadderFilter::kLowpass24, 500.0f, 0.0f);
    for (int n = 0; n < 1000; ++n)
        filter.process(1.0f);
    // Calling init again after 1000 samples of 1.0 must not clear the poles, so the next output
    // for a zero input is still above 0.5.
    filter.init(48000.0f);
    EXPECT_GT(filter.process(0.0f), 0.5f);
}

// Two ladders side by side in lanes, their samples whole or taken apart into substeps, give exactly
// what two separate ladders give, in every output mode, with the cut-off moving every sample; one
// lane leaves a second ladder untouched.
TEST(LadderFilterLanes, MatchTwoSeparateLaddersExactly)
{
    // Loops over every mode by integer value, from kLowpass24 to kHighpass12.
    for (int mode = LadderFilter::kLowpass24; mode <= LadderFilter::kHighpass12; ++mode) {
        LadderFilter aloneL = makeFilter(48000.0, mode, 900.0f, 1.1f, 2.0f);
        LadderFilter aloneR = makeFilter(48000.0, mode, 900.0f, 1.1f, 2.0f);
        // Copies of the alone filters, so both paths start from identical settings and state.
        LadderFilter pairL = aloneL;
        LadderFilter pairR = aloneR;
        LadderFilter* filters[2] = {&pairL, &pairR};
        // The lanes run the two attached filters. Their results reach pairL and pairR only through
        // store at the end.
        LadderFilterLanes lanes(filters, 2);
        for (int n = 0; n < 4000; ++n) {
            // Loud enough to reach the saturator's clamp; the cut-off moves every sample.
            const float xL = 2.5f * static_cast<float>(std::sin(0.013 * n));
            const float xR = 0.7f * static_cast<float>(std::sin(0.031 * n + 1.0));
            // The cutoff steps from 300 to 2260 Hz in 40 Hz steps and repeats every 50 samples.
            // The resonance climbs from 0.5 to 1.29 and repeats every 80 samples.
            const float hz = 300.0f + 40.0f * static_cast<float>(n % 50);
            const float resonance = 0.5f + 0.01f * static_cast<float>(n % 80);
            for (LadderFilter* f : {&aloneL, &aloneR}) {
                f->setCutoff(hz);
                f->setResonance(resonance);
            }
            // tune gives both lanes the same cutoff and resonance, matching the setter calls on
            // the alone filters just above.
            lanes.tune(hz, resonance);
            FloatLanes y;
            // Even samples go through process in one call. Odd samples go through begin, all
            // kSubSteps substeps and end. Both forms must give the same result.
            if (n % 2 == 0) {
                y = lanes.process(FloatLanes{xL, xR, 0.0f, 0.0f});
            } else {
                lanes.begin(FloatLanes{xL, xR, 0.0f, 0.0f});
                for (int i = 0; i < LadderFilterLanes::kSubSteps; ++i)
                    lanes.substep(i);
                y = lanes.end();
            }
            // Exact equality in every mode and at every sample, including while the left input
            // reaches the saturator's clamp.
            ASSERT_EQ(y[0], aloneL.process(xL)) << "mode " << mode << " sample " << n;
            ASSERT_EQ(y[1], aloneR.process(xR)) << "mode " << mode << " sample " << n;
        }
        lanes.store();
        // After store, pairL and pairR must carry on exactly like the alone filters, cutoff
        // included.
        EXPECT_EQ(pairL.process(0.3f), aloneL.process(0.3f));
        EXPECT_EQ(pairR.process(0.3f), aloneR.process(0.3f));
        EXPECT_EQ(pairR.cutoffHz(), aloneR.cutoffHz());
    }
    LadderFilter used = makeFilter(48000.0, LadderFilter::kLowpass24, 900.0f, 1.1f, 2.0f);
    LadderFilter untouched = used;
    const LadderFilter fresh = used;
    LadderFilter* one[1] = {&used};
    // Only one filter is attached. The second lane's input is processed but has no filter to store
    // into.
    LadderFilterLanes single(one, 1);
    single.process(FloatLanes{1.0f, 1.0f, 0.0f, 0.0f});
    single.store();
    // store changed used, so it no longer behaves like the copy taken before processing.
    EXPECT_NE(used.process(0.0f), LadderFilter(fresh).process(0.0f));
    // untouched was copied before the lanes ran and is unaffected, so it still matches the fresh
    // copy.
    EXPECT_EQ(untouched.process(0.5f), LadderFilter(fresh).process(0.5f));
}

} // namespace
} // namespace scorchwire
