/*
 * Checks a stage that multiplies its input by a gain k and compares the product with a threshold.
 * Past the threshold, the output is the threshold with the input's sign; otherwise the unamplified
 * input passes. In both cases the result is halved. A one-sample helper drives process() in place.
 */
#include "dsp/UltracrunchStage.h"

#include <gtest/gtest.h>

#include <cmath>

using scorchwire::UltracrunchStage;

namespace {

// Runs process() in place on a one-sample buffer and returns the result.
float processOne(UltracrunchStage& stage, float x)
{
    stage.process(&x, 1);
    return x;
}

TEST(UltracrunchStage, AmplifiedInputBeyondTheThresholdJumpsToIt)
{
    UltracrunchStage stage;
    stage.setParam1(1.0f);   // k ~ 68.9
    stage.setParam2(0.125f); // threshold 0.25
    // 0.01 × 68.9 ≈ 0.69 is past 0.25, so the output is 0.25 halved, 0.125. In contrast, 0.003 ×
    // 68.9 ≈ 0.21 stays below, so 0.003 halved passes.
    EXPECT_FLOAT_EQ(processOne(stage, 0.01f), 0.125f);
    EXPECT_FLOAT_EQ(processOne(stage, -0.01f), -0.125f);
    // Below the threshold the unamplified input passes.
    EXPECT_FLOAT_EQ(processOne(stage, 0.003f), 0.0015f);
}

TEST(UltracrunchStage, InputExactlyOnTheThresholdPassesUnchanged)
{
    UltracrunchStage stage; // gainRoot 0.11, threshold 0.25
    // 0.11 cubed times 1000 gives 1.331.
    const float k = 0.11f * 0.11f * 1000.0f * 0.11f;
    const float threshold = 0.25f;
    // Find an input whose amplified value is exactly the threshold.
    float x = threshold / k;
    // Starts near 0.25 / 1.331 ≈ 0.188 and moves x one float at a time, at most 64 times, toward
    // the side that brings the float product k·x to exactly 0.25.
    for (int step = 0; step < 64 && k * x != threshold; ++step)
        x = std::nextafter(x, k * x < threshold ? 1.0f : 0.0f);
    ASSERT_EQ(k * x, threshold);
    // A value exactly on the threshold counts as below it, so the halved input passes; one float
    // step above, it is already clipped to 0.125.
    EXPECT_EQ(processOne(stage, x), x * 0.5f);
    EXPECT_EQ(processOne(stage, -x), -x * 0.5f);
    const float above = std::nextafter(x, 1.0f);
    ASSERT_GT(k * above, threshold);
    EXPECT_EQ(processOne(stage, above), threshold * 0.5f);
}

} // namespace
