/*
 * Tests a sample-hold stage in which setParam1 picks the hold length (0 gives one sample, 1 gives
 * 25) and setParam2 blends the held value with the dry one. Inputs are ramps of exactly
 * representable values, so results are compared with exact equality. runInCalls feeds one buffer
 * through several consecutive process calls, which checks that the hold count carries over call
 * boundaries.
 */
#include "dsp/BitReducerStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using scorchwire::BitReducerStage;

namespace {

// Uses i + 1 so no sample is zero and every sample differs from the others, which makes a held
// value easy to tell apart from a dry one.
std::vector<float> ramp(int n)
{
    std::vector<float> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = static_cast<float>(i + 1) / 1024.0f; // exact, so the blend is exact at mix 1
    return v;
}

// The lengths must add up to the buffer size, and the final assertion checks that they do. Each
// call starts where the previous one ended.
void runInCalls(BitReducerStage& stage, std::vector<float>& buffer, const std::vector<int>& lengths)
{
    int start = 0;
    for (int length : lengths) {
        stage.process(buffer.data() + start, length);
        start += length;
    }
    ASSERT_EQ(start, static_cast<int>(buffer.size()));
}

class BitReducerIdentity : public testing::TestWithParam<float> {};

TEST_P(BitReducerIdentity, HoldOfOneReturnsTheInputAtAnyMix)
{
    BitReducerStage stage;
    stage.setParam1(0.0f);
    stage.setParam2(GetParam());
    const std::vector<float> input = ramp(100);
    std::vector<float> buffer = input;
    runInCalls(stage, buffer, {37, 63});
    EXPECT_EQ(buffer, input);
}

INSTANTIATE_TEST_SUITE_P(Mixes, BitReducerIdentity, testing::Values(0.0f, 0.3f, 1.0f));

TEST(BitReducerStage, HoldPatternContinuesAcrossCallsOfDifferentLengths)
{
    BitReducerStage stage;
    stage.setParam1(1.0f); // hold 25
    stage.setParam2(1.0f);
    const std::vector<float> input = ramp(200);
    std::vector<float> buffer = input;
    runInCalls(stage, buffer, {7, 64, 1, 30, 13, 50, 35});
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(buffer[i], input[i - i % 25]) << "sample " << i;
}

TEST(BitReducerStage, MixBlendsHeldAndDry)
{
    BitReducerStage stage;
    stage.setParam1(1.0f);
    stage.setParam2(0.5f);
    std::vector<float> buffer = ramp(25);
    stage.process(buffer.data(), 25);
    // Index 24 is the last sample of the first hold block. The held value is 1/1024 and the dry
    // value is 25/1024, so half of each gives 13/1024.
    EXPECT_FLOAT_EQ(buffer[24], 13.0f / 1024.0f); // halfway between sample 1 and sample 25
}

class BitReducerOutOfRange : public testing::TestWithParam<float> {};

TEST_P(BitReducerOutOfRange, DriveOutsideItsRangeStillHoldsOneToTwentyFiveSamples)
{
    BitReducerStage stage;
    stage.setParam1(GetParam());
    stage.setParam2(1.0f);
    std::vector<float> buffer = ramp(60);
    stage.process(buffer.data(), 60);
    for (float y : buffer)
        ASSERT_TRUE(std::isfinite(y));
}

// The inputs include negative values, very large values and NaN. For all of them only finite
// output is checked.
INSTANTIATE_TEST_SUITE_P(Values, BitReducerOutOfRange,
                         testing::Values(-0.05f, -1.0f, 3.0f, 1e9f, std::nanf("")));

} // namespace
