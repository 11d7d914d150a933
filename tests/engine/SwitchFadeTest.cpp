#include "engine/SwitchFade.h"

#include <gtest/gtest.h>

using scorchwire::SwitchFade;

TEST(SwitchFade, LengthIsTenMillisecondsAtTheRate)
{
    const struct {
        int rate;
        int steps;
    } cases[] = {{44100, 441}, {48000, 480}, {96000, 960}, {22050, 220}};
    for (const auto& c : cases) {
        SwitchFade fade;
        fade.setRate(c.rate);
        EXPECT_EQ(fade.length(), c.steps) << c.rate;
        EXPECT_FALSE(fade.mixing()) << "a rebuilt fade is idle";
    }
}

TEST(SwitchFade, MixesLengthMinusOneSamplesFromTheHeldLevel)
{
    SwitchFade fade;
    fade.setRate(44100);
    fade.start(0.5f, -0.5f);
    EXPECT_NEAR(fade.holdLeft(220), 0.25f, 0.002f);

    // New signal of 0: the first output is the held level, then the mix decays toward 0.
    int mixed = 0;
    float previous = 1.0f;
    while (fade.mixing()) {
        float l = 0.0f;
        float r = 0.0f;
        fade.apply(l, r);
        if (mixed == 0) {
            EXPECT_FLOAT_EQ(l, 0.5f);
            EXPECT_FLOAT_EQ(r, -0.5f);
        }
        EXPECT_LE(l, previous);
        previous = l;
        ++mixed;
    }
    EXPECT_EQ(mixed, 440);
}

TEST(SwitchFade, NewSignalWinsWithSquareRootWeight)
{
    SwitchFade fade;
    fade.setRate(48000);
    fade.start(0.0f, 0.0f);
    // With a held level of 0 the output is the new signal times sqrt(i / length).
    for (int i = 0; i < 479; ++i) {
        float l = 1.0f;
        float r = 1.0f;
        fade.apply(l, r);
        if (i == 120) {
            EXPECT_NEAR(l, 0.5f, 1e-6f); // sqrt(120 / 480)
        }
    }
    EXPECT_FALSE(fade.mixing());
}
