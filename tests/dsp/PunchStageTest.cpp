/*
 * Tests PunchStage, a stereo stage with make-up gain set by kAmount, a limiter linked across both
 * channels, a ratio control and tanh saturation. Each test calls init with a sample rate before
 * setControl and process. Most tests read per-sample gains through gainsOverTime, which feeds a
 * constant-magnitude square wave and divides output by input. The checks cover the stepped make-up
 * gain and its ramp after init, attack and release time constants at three rates, channel linking,
 * block-split and mono equivalence, and the ignoring of bad controls and rates.
 */
#include "dsp/PunchStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace scorchwire {
namespace {

constexpr int kRate = 48000;

// The ratio output / input of each sample, for a constant-magnitude square wave.
std::vector<double> gainsOverTime(PunchStage& punch, float magnitude, int length)
{
    std::vector<float> left(static_cast<std::size_t>(length));
    std::vector<float> right(static_cast<std::size_t>(length));
    for (int n = 0; n < length; ++n) {
        // A square wave alternating between +magnitude and -magnitude keeps the level constant on
        // every sample, so any gain change comes from the stage alone.
        left[static_cast<std::size_t>(n)] = (n % 2 == 0) ? magnitude : -magnitude;
        // The right channel is the negation of the left, so both have equal magnitude and must
        // receive the same gain.
        right[static_cast<std::size_t>(n)] = -left[static_cast<std::size_t>(n)];
    }
    const std::vector<float> input = left;
    punch.process(left.data(), right.data(), length);
    std::vector<double> gains(static_cast<std::size_t>(length));
    for (std::size_t n = 0; n < gains.size(); ++n) {
        EXPECT_EQ(left[n], -right[n]);
        // Dividing by the unprocessed left sample gives the gain applied to that sample; the sign
        // cancels, so the ratio is positive.
        gains[n] = static_cast<double>(left[n]) / static_cast<double>(input[n]);
    }
    return gains;
}

// Samples until a gain that starts at `from` has covered 1 - 1/e of the way to `to`.
int timeConstantInSamples(const std::vector<double>& gains, double from, double to)
{
    // The 1/e point between the two gains, e.g. from 1 to 0.5 the level is 0.5 + 0.5 * 0.368 =
    // 0.684.
    const double level = to + (from - to) * std::exp(-1.0);
    for (std::size_t n = 0; n < gains.size(); ++n) {
        // A falling gain crosses the level from above, a rising gain from below; n + 1 counts
        // samples including the crossing one, and -1 means it never got there.
        if ((from > to) ? gains[n] <= level : gains[n] >= level)
            return static_cast<int>(n) + 1;
    }
    return -1;
}

struct GainCase {
    float amount;
    float expectedGain;
};

class PunchStageGains : public ::testing::TestWithParam<GainCase> {};

TEST_P(PunchStageGains, SettledMakeUpGainLandsOnItsStep)
{
    const GainCase c = GetParam();
    PunchStage punch;
    punch.init(kRate);
    punch.setControl(PunchStage::kAmount, c.amount);
    // Quiet enough that the limiter never acts, even at the largest gain.
    const std::vector<double> gains = gainsOverTime(punch, 0.05f, kRate / 10);
    EXPECT_FLOAT_EQ(static_cast<float>(gains.back()), c.expectedGain);
}

INSTANTIATE_TEST_SUITE_P(Steps, PunchStageGains,
                         ::testing::Values(GainCase{0.0f, 1.0f}, GainCase{1.0f, 3.0f}, GainCase{0.5f, 2.0f},
                                           GainCase{1.0f / 128.0f, 1.0f + 1.0f / 64.0f},
                                           GainCase{0.3f, 1.0f + 38.0f / 64.0f}));

TEST(PunchStage, MakeUpGainRampsInAfterInit)
{
    PunchStage punch;
    punch.init(kRate);
    punch.setControl(PunchStage::kAmount, 1.0f);
    // kRate / 100 is 480 samples, within which the gain must rise steadily and reach 3.
    const std::vector<double> gains = gainsOverTime(punch, 0.05f, kRate / 100);
    EXPECT_LT(gains.front(), 1.5);
    EXPECT_FLOAT_EQ(static_cast<float>(gains.back()), 3.0f);
    for (std::size_t n = 1; n < gains.size(); ++n)
        EXPECT_GE(gains[n], gains[n - 1]);
}

TEST(PunchStage, LimiterAttacksWith33AndReleasesWith65MsTimeConstants)
{
    for (int rate : {44100, 48000, 96000}) {
        PunchStage punch;
        punch.init(rate);
        // A magnitude of 0.5 is twice the 0.25 level, so the limited gain settles at 0.5; at 48
        // kHz the time constant should be 1584 samples, within 0.5%.
        const std::vector<double> attack = gainsOverTime(punch, 0.5f, rate);
        EXPECT_NEAR(timeConstantInSamples(attack, 1.0, 0.5), 0.033 * rate, 0.005 * 0.033 * rate) << rate;
        EXPECT_NEAR(attack.back(), 0.5, 1e-4);

        // This continues on the same stage, starting from the settled gain of 0.5; 0.25 needs no
        // limiting, so the gain recovers to 1, e.g. in 3120 samples at 48 kHz.
        const std::vector<double> release = gainsOverTime(punch, 0.25f, 2 * rate);
        EXPECT_NEAR(timeConstantInSamples(release, 0.5, 1.0), 0.065 * rate, 0.005 * 0.065 * rate) << rate;
        // The float-held gain stops moving once the step to 1 is below half its resolution.
        EXPECT_NEAR(release.back(), 1.0, 5e-4);
    }
}

TEST(PunchStage, SignalAtTheThresholdIsLeftAlone)
{
    PunchStage punch;
    punch.init(kRate);
    for (double gain : gainsOverTime(punch, 0.25f, 1000))
        EXPECT_EQ(gain, 1.0);
    float silence[64] = {};
    // The two halves of one 64-sample buffer serve as left and right, so every sample of it is
    // checked.
    punch.process(silence, silence + 32, 32);
    for (float sample : silence)
        EXPECT_EQ(sample, 0.0f);
}

TEST(PunchStage, LimiterLinksTheChannelsOnTheLouderOne)
{
    PunchStage punch;
    punch.init(kRate);
    std::vector<float> left(kRate / 2, 0.01f);
    std::vector<float> right(kRate / 2, -0.8f);
    punch.process(left.data(), right.data(), static_cast<int>(left.size()));
    // The louder right channel at 0.8 is held to 0.25, a gain of 0.3125.
    EXPECT_NEAR(right.back(), -0.25f, 1e-4f);
    // The quiet left channel gets the same 0.3125 gain instead of its own unity gain, which shows
    // the link.
    EXPECT_NEAR(left.back(), 0.01f * 0.25f / 0.8f, 1e-6f);
}

TEST(PunchStage, LimiterStatePersistsAcrossBlocks)
{
    std::vector<float> left(3000);
    std::vector<float> right(3000);
    for (std::size_t n = 0; n < left.size(); ++n) {
        left[n] = static_cast<float>(0.9 * std::sin(0.01 * n));
        right[n] = static_cast<float>(0.4 * std::cos(0.03 * n));
    }
    PunchStage whole;
    whole.init(kRate);
    whole.setControl(PunchStage::kAmount, 0.7f);
    std::vector<float> wholeLeft = left;
    std::vector<float> wholeRight = right;
    whole.process(wholeLeft.data(), wholeRight.data(), 3000);

    PunchStage split;
    split.init(kRate);
    split.setControl(PunchStage::kAmount, 0.7f);
    // Twelve calls of 250 samples cover the same 3000 samples; exact equality below shows the
    // limiter and ramp state carry over between calls.
    for (int start = 0; start < 3000; start += 250)
        split.process(left.data() + start, right.data() + start, 250);
    EXPECT_EQ(left, wholeLeft);
    EXPECT_EQ(right, wholeRight);
}

// One channel passed as both left and right gets each gain once, exactly like each channel of
// a stereo pair that carries the same signal on both sides.
TEST(PunchStage, MonoBufferIsProcessedLikeEachSideOfAnIdenticalPair)
{
    std::vector<float> signal(6000);
    for (std::size_t n = 0; n < signal.size(); ++n)
        signal[n] = static_cast<float>((n < 3000 ? 0.02 : 0.3) * std::sin(0.02 * n));

    PunchStage stereo;
    stereo.init(kRate);
    stereo.setControl(PunchStage::kAmount, 1.0f);
    std::vector<float> left = signal;
    std::vector<float> right = signal;
    stereo.process(left.data(), right.data(), static_cast<int>(signal.size()));

    // Both forms of mono call, right pointer equal to left and right pointer null, must give the
    // same samples as either side of the stereo pair.
    for (bool nullRight : {false, true}) {
        PunchStage mono;
        mono.init(kRate);
        mono.setControl(PunchStage::kAmount, 1.0f);
        std::vector<float> channel = signal;
        mono.process(channel.data(), nullRight ? nullptr : channel.data(), static_cast<int>(channel.size()));
        EXPECT_EQ(channel, left);
    }
    // In the first 3000 samples the peak is 0.02 * 3 = 0.06, well below the limiter, so the gain
    // there is the full make-up gain of 3.
    EXPECT_FLOAT_EQ(left[2999] / signal[2999], 3.0f);
}

TEST(PunchStage, SaturationAndRatioControls)
{
    PunchStage punch;
    punch.init(kRate);
    punch.setControl(PunchStage::kRatio, 0.0f); // limiter off
    punch.setControl(PunchStage::kSaturation, 1.0f);
    // Values such as -2 and 10 lie far beyond the limit, so matching plain tanh shows that no
    // limiting happened.
    float left[4] = {0.1f, -2.0f, 10.0f, 0.0f};
    float right[4] = {0.5f, 1.0f, -0.3f, 0.0f};
    punch.process(left, right, 4);
    EXPECT_FLOAT_EQ(left[0], std::tanh(0.1f));
    EXPECT_FLOAT_EQ(left[1], std::tanh(-2.0f));
    EXPECT_FLOAT_EQ(left[2], std::tanh(10.0f));
    EXPECT_FLOAT_EQ(right[1], std::tanh(1.0f));
}

TEST(PunchStage, FiniteRatioLetsPartOfTheExcessThrough)
{
    PunchStage punch;
    punch.init(kRate);
    punch.setControl(PunchStage::kRatio, 3.0f / 16.0f); // 4:1 above the threshold
    const std::vector<double> gains = gainsOverTime(punch, 0.65f, kRate);
    // With 4:1, the 0.4 above the 0.25 threshold shrinks to 0.1, so the settled output is 0.35.
    EXPECT_NEAR(0.65 * gains.back(), 0.25 + 0.4 / 4.0, 1e-4);
}

TEST(PunchStage, IgnoresUnknownControlsAndBadRates)
{
    PunchStage reference;
    reference.init(44100);
    PunchStage guarded;
    // The guarded stage must match the 44100 Hz reference, so a rate of 0 leaves the stage
    // behaving as at 44100 Hz.
    guarded.init(0);
    guarded.setControl(6, 1.0f);
    guarded.setControl(-1, 1.0f);
    // The threshold of 1e30 must be ignored; setting 0.25 afterwards must leave the stage matching
    // a reference that never set a threshold.
    guarded.setControl(PunchStage::kThreshold, 1e30f);
    guarded.setControl(PunchStage::kThreshold, 0.25f);
    EXPECT_EQ(gainsOverTime(guarded, 0.7f, 5000), gainsOverTime(reference, 0.7f, 5000));
}

TEST(PunchStage, InitRestoresUnityLimiterGain)
{
    PunchStage punch;
    punch.init(kRate);
    // One second at 0.9 drives the limiter gain well below 1 before the second init.
    gainsOverTime(punch, 0.9f, kRate);
    punch.init(kRate);
    // The first sample after init must already have gain exactly 1, so init resets the limiter
    // state and does not let it recover over time.
    EXPECT_EQ(gainsOverTime(punch, 0.1f, 10).front(), 1.0);
}

} // namespace
} // namespace scorchwire
