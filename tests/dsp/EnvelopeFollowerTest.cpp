/*
 * Tests EnvelopeFollower timing: the attack and release times set by setTimes must match the
 * samples the envelope takes to cover 40 dB of a step. Further tests check that negative input is
 * followed by its magnitude and that a zero attack time jumps straight to the input.
 */
#include "dsp/EnvelopeFollower.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scorchwire {
namespace {

// Samples until the envelope has covered 40 dB of the way to a constant input.
int samplesToCover40Db(EnvelopeFollower& follower, float input)
{
    const double start = follower.value();
    // 40 dB is a factor of 100, so the envelope must come within 1 % of the start-to-target gap.
    const double remaining = 0.01 * std::fabs(input - start);
    // Returns -1 if the envelope never gets close enough within the loop limit.
    for (int n = 1; n < 10000000; ++n) {
        if (std::fabs(follower.process(input) - input) <= remaining)
            return n;
    }
    return -1;
}

struct TimesCase {
    double rate;
    double attackMs;
    double releaseMs;
};

class EnvelopeFollowerTimes : public ::testing::TestWithParam<TimesCase> {};

TEST_P(EnvelopeFollowerTimes, AttackAndReleaseCover40DbInTheirTimes)
{
    const TimesCase c = GetParam();
    EnvelopeFollower follower;
    follower.setTimes(c.rate, c.attackMs, c.releaseMs);
    // Expects ms × rate / 1000 samples within one sample. For example, 10 ms at 48000 Hz is 480
    // samples.
    EXPECT_NEAR(samplesToCover40Db(follower, 1.0f), c.attackMs * c.rate / 1000.0, 1.0);
    // The release measurement starts from wherever the attack run left the envelope, so the two
    // checks must run in this order.
    EXPECT_NEAR(samplesToCover40Db(follower, 0.0f), c.releaseMs * c.rate / 1000.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Settings, EnvelopeFollowerTimes,
                         ::testing::Values(TimesCase{48000.0, 10.0, 250.0}, TimesCase{44100.0, 10.0, 250.0},
                                           TimesCase{96000.0, 1.0, 40.0}));

TEST(EnvelopeFollower, FollowsTheMagnitudeOfNegativeInput)
{
    EnvelopeFollower follower;
    follower.setTimes(48000.0, 10.0, 250.0);
    for (int n = 0; n < 10000; ++n)
        follower.process(-0.5f);
    // After 10000 samples of -0.5 the envelope sits at +0.5.
    EXPECT_NEAR(follower.value(), 0.5, 1e-9);
}

TEST(EnvelopeFollower, ZeroAttackTimeJumpsToEachPeak)
{
    EnvelopeFollower follower;
    follower.setTimes(48000.0, 0.0, 250.0);
    // With zero attack the first output equals the input exactly, and the next zero input only
    // lets the release decay it slightly.
    EXPECT_EQ(follower.process(0.8f), static_cast<double>(0.8f));
    EXPECT_GT(follower.process(0.0f), 0.79);
}

} // namespace
} // namespace scorchwire
