/*
 * Checks a clipping stage through whole-buffer process() calls after setting a sample rate and two
 * parameters. Loud noise must peak exactly at a 0.2 ceiling for three settings of the second
 * parameter. A held constant input must fade to nothing. A zero sample rate must give the same
 * output as 44100 Hz. Each case builds a fresh stage, so no state carries from one case to the
 * next.
 */
#include "dsp/RageClipStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using scorchwire::RageClipStage;

namespace {

TEST(RageClipStage, OutputNeverExceedsItsCeiling)
{
    for (float tune : {0.0f, 0.5f, 1.0f}) {
        RageClipStage stage;
        stage.setSampleRate(44100.0);
        stage.setParam1(1.0f);
        stage.setParam2(tune);
        std::vector<float> buffer(256 * 50);
        // Seeded linear congruential recurrence with unsigned wrap-around, so the noise is the
        // same on every run.
        unsigned state = 99u;
        for (float& x : buffer) {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^23 lie in [0, 2). After subtracting 1 and scaling by 8,
            // each sample lies in [-8, 8), forty times the ceiling.
            x = 8.0f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
        }
        float peak = 0.0f;
        // Blocks of 256 samples, as a host would send them, so the stage's state must carry
        // correctly from one call to the next.
        for (int start = 0; start < static_cast<int>(buffer.size()); start += 256) {
            stage.process(buffer.data() + start, 256);
            for (int i = start; i < start + 256; ++i)
                peak = std::max(peak, std::fabs(buffer[i]));
        }
        EXPECT_LE(peak, 0.2f) << "tune " << tune;
        // The peak must not only stay within 0.2 but reach it exactly, so clipping does not stop
        // short of the ceiling.
        EXPECT_EQ(peak, 0.2f) << "tune " << tune;
    }
}

TEST(RageClipStage, DirectCurrentDecaysThroughTheHighPass)
{
    RageClipStage stage;
    stage.setSampleRate(44100.0);
    stage.setParam2(1.0f);
    std::vector<float> buffer(256);
    float first = 0.0f;
    // 400 calls of 256 samples is about 2.3 seconds at 44100 Hz. Only the first sample of the
    // first call and the last sample of the last call are checked.
    for (int call = 0; call < 400; ++call) {
        std::fill(buffer.begin(), buffer.end(), 0.5f);
        stage.process(buffer.data(), 256);
        if (call == 0)
            first = buffer[0];
    }
    EXPECT_GT(first, 0.1f);
    EXPECT_LT(std::fabs(buffer[255]), 1e-4f);
}

TEST(RageClipStage, NonPositiveRateIsTakenAsTheDefault)
{
    RageClipStage reference;
    RageClipStage stage;
    reference.setSampleRate(44100.0);
    stage.setSampleRate(0.0);
    std::vector<float> a(256, 0.3f);
    std::vector<float> b(256, 0.3f);
    reference.process(a.data(), 256);
    stage.process(b.data(), 256);
    EXPECT_EQ(a, b);
}

} // namespace
