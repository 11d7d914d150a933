/*
 * Tests OverdriveStage, whose first parameter is drive and second is the wet/dry mix. Each test
 * feeds buffers through process() in 64-sample calls and compares levels. The tests check that a
 * dry mix passes the input bit-exactly, measure the fully wet gain at zero drive, and check that
 * high drive boosts quiet signals while squashing loud ones.
 */
#include "dsp/OverdriveStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using scorchwire::OverdriveStage;

namespace {

std::vector<float> noise(int n, float amplitude)
{
    std::vector<float> v(n);
    unsigned state = 12345u;
    for (float& x : v) {
        state = state * 1664525u + 1013904223u;
        // state >> 8 keeps the top 24 bits (0 to 16777215); dividing by 2^23 gives 0 to just under
        // 2, and subtracting 1 centres it on [-1, 1) before scaling.
        x = amplitude * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
    return v;
}

TEST(OverdriveStage, MixZeroReturnsTheInputUnchanged)
{
    OverdriveStage stage;
    stage.setParam1(0.8f);
    stage.setParam2(0.0f);
    // An amplitude of 1.5 puts samples beyond unity, so a dry mix must pass even out-of-range
    // values without clipping.
    const std::vector<float> input = noise(640, 1.5f);
    std::vector<float> buffer = input;
    for (int start = 0; start < 640; start += 64)
        stage.process(buffer.data() + start, 64);
    EXPECT_EQ(buffer, input);
}

TEST(OverdriveStage, FullyWetAtZeroDriveSettlesAtMinusQuarterDecibel)
{
    OverdriveStage stage;
    stage.setParam1(0.0f);
    stage.setParam2(1.0f);
    const float x = 1e-3f; // small enough for the shaper to be linear
    float buffer[64];
    // 64000 samples of a constant input let the output reach a steady value before the last sample
    // is read.
    for (int call = 0; call < 1000; ++call) {
        std::fill(buffer, buffer + 64, x);
        stage.process(buffer, 64);
    }
    EXPECT_NEAR(buffer[63] / x, std::pow(10.0, -0.025), 2e-3); // ~0.944
}

TEST(OverdriveStage, DriveRaisesSmallSignalGainAndCompressesLoudSignals)
{
    OverdriveStage stage;
    stage.setParam1(1.0f);
    stage.setParam2(1.0f);
    float quiet[64];
    float loud[64];
    for (int call = 0; call < 1000; ++call) {
        std::fill(quiet, quiet + 64, 1e-3f);
        stage.process(quiet, 64);
    }
    // The loud block follows the quiet run on the same stage, so it is processed with the drive
    // already settled.
    std::fill(loud, loud + 64, 1.0f);
    stage.process(loud, 64);
    EXPECT_GT(quiet[63] / 1e-3f, 5.0f);
    EXPECT_LT(loud[63], 0.5f);
}

} // namespace
