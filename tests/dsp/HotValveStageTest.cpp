/*
 * Tests HotValveStage in 256-sample calls. With setParam2 at 0 the output must equal the input
 * exactly once the mix has settled. When fully wet, the negative swing must exceed the positive
 * one. Alternating ±40 input must stay finite and fall near zero on the positive side. The input
 * is a sine of 0.01 radians per sample.
 */
#include "dsp/HotValveStage.h"

#include "ToneMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using scorchwire::HotValveStage;

namespace {

// Gives 0.01 radians per sample when passed with a rate of 1.0.
constexpr double kCyclesPerSample = 0.01 / (2.0 * scorchwire::test::kPi);

// Always processes whole 256-sample calls, so every buffer passed here must be a multiple of 256
// long.
void run(HotValveStage& stage, std::vector<float>& buffer)
{
    for (int start = 0; start < static_cast<int>(buffer.size()); start += 256)
        stage.process(buffer.data() + start, 256);
}

TEST(HotValveStage, MixZeroReturnsTheInputOnceTheMixHasSettled)
{
    HotValveStage stage;
    stage.setSampleRate(44100);
    stage.setParam1(0.7f);
    std::vector<float> warmUp = scorchwire::test::sine(kCyclesPerSample, 1.0, 256 * 20, 0.9f);
    run(stage, warmUp); // at the default mix 0.5, so the stage is wet
    stage.setParam2(0.0f);
    // 800 calls of 256 samples, long enough for the change of mix to finish before the exact
    // comparison.
    std::vector<float> settle = scorchwire::test::sine(kCyclesPerSample, 1.0, 256 * 800, 0.9f);
    run(stage, settle);
    const std::vector<float> input = scorchwire::test::sine(kCyclesPerSample, 1.0, 256 * 4, 0.9f);
    std::vector<float> buffer = input;
    run(stage, buffer);
    // Exact equality, so at mix 0 the dry signal must pass bit for bit.
    EXPECT_EQ(buffer, input);
}

TEST(HotValveStage, FullyWetShapesAsymmetrically)
{
    HotValveStage stage;
    stage.setSampleRate(44100);
    stage.setParam1(0.5f);
    stage.setParam2(1.0f);
    std::vector<float> buffer = scorchwire::test::sine(kCyclesPerSample, 1.0, 256 * 400, 0.9f);
    run(stage, buffer);
    float top = 0.0f;
    float bottom = 0.0f;
    for (int i = 256 * 200; i < static_cast<int>(buffer.size()); ++i) {
        top = std::max(top, buffer[i]);
        bottom = std::min(bottom, buffer[i]);
    }
    EXPECT_GT(top, 0.05f);
    // The negative peak must be more than 1.2 times the positive one, measured after the first 200
    // calls.
    EXPECT_GT(-bottom, 1.2f * top);
}

TEST(HotValveStage, HugeInputsStayFinite)
{
    HotValveStage stage;
    stage.setSampleRate(44100);
    stage.setParam1(1.0f);
    stage.setParam2(1.0f);
    std::vector<float> buffer(256 * 40);
    for (int i = 0; i < static_cast<int>(buffer.size()); ++i)
        buffer[i] = (i % 2 == 0) ? 40.0f : -40.0f;
    run(stage, buffer);
    for (float y : buffer)
        ASSERT_TRUE(std::isfinite(y));
    // Far out on the positive side the curve has fallen back to (almost) nothing.
    EXPECT_NEAR(buffer[buffer.size() - 2], 0.0f, 1e-3f);
}

} // namespace
