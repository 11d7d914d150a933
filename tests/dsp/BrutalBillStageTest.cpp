/*
 * Tests a stage that high-passes its input, folds it by a drive-dependent gain and scales it by an
 * output level. The tests cover the single-sample result at zero drive, the fold gain and level
 * floor at full drive, and that a rate change leaves the setParam2 result unchanged. Sines are
 * generated with a rate argument of 1.0, so frequencies are given in cycles per sample.
 */
#include "dsp/BrutalBillStage.h"

#include "ToneMeasurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using scorchwire::BrutalBillStage;

namespace {

// Gives a phase step of 0.05 radians per sample when passed with a rate of 1.0.
constexpr double kCyclesPerSample = 0.05 / (2.0 * scorchwire::test::kPi);

TEST(BrutalBillStage, FullScaleHighPassedSampleAtZeroDriveReadsAnEighthOfTheCycle)
{
    BrutalBillStage stage; // drive 0: level 1, fold gain 0.125
    float x = 2.0f;        // the high-pass output clamps at 1.0
    stage.process(&x, 1);
    // 1024/8192 is an eighth of a cycle, so the expected output is sin(pi/4), computed in double
    // and then rounded to float.
    EXPECT_EQ(x, static_cast<float>(std::sin(6.283185307179586 * 1024 / 8192)));
    EXPECT_FLOAT_EQ(stage.foldGain(), 0.125f);
}

TEST(BrutalBillStage, FullDriveFoldsHardestAndLevelStopsAtItsFloor)
{
    BrutalBillStage stage;
    stage.setSampleRate(44100.0);
    stage.setParam1(1.0f);
    std::vector<float> buffer = scorchwire::test::sine(kCyclesPerSample, 1.0, 64 * 400, 0.8f);
    for (int start = 0; start < static_cast<int>(buffer.size()); start += 64)
        stage.process(buffer.data() + start, 64);
    EXPECT_FLOAT_EQ(stage.foldGain(), 16.0f);
    float peak = 0.0f;
    // Only the second half (blocks 200 to 399) is measured, after the stage has settled. The
    // bounds 0.19 to 0.2 pin the level at its floor.
    for (int i = 64 * 200; i < static_cast<int>(buffer.size()); ++i)
        peak = std::max(peak, std::fabs(buffer[i]));
    EXPECT_LE(peak, 0.2f);
    EXPECT_GT(peak, 0.19f);
}

TEST(BrutalBillStage, TuneSurvivesARateChange)
{
    BrutalBillStage reference;
    BrutalBillStage stage;
    reference.setParam2(1.0f);
    stage.setParam2(1.0f);
    // Only this stage gets a new rate. Matching the reference sample for sample shows that the
    // setParam2 setting does not depend on it.
    stage.setSampleRate(44100.0);
    std::vector<float> a = scorchwire::test::sine(kCyclesPerSample, 1.0, 512, 0.5f);
    std::vector<float> b = a;
    reference.process(a.data(), 512);
    stage.process(b.data(), 512);
    EXPECT_EQ(a, b);
}

} // namespace
