/*
 * Tests HighPass3: a constant input decays to zero, alternating ±0.5 passes at about its level,
 * output is clamped to ±1 from the first sample, and reset makes it behave like a new filter.
 */
#include "dsp/HighPass3.h"

#include <gtest/gtest.h>

#include <cmath>

using scorchwire::HighPass3;

namespace {

TEST(HighPass3, BlocksDirectCurrent)
{
    HighPass3 filter;
    double y = 0.0;
    // A constant 0.5 for 20000 samples must decay to within 1e-9 of zero.
    for (int i = 0; i < 20000; ++i)
        y = filter.process(0.01, 0.5);
    EXPECT_NEAR(y, 0.0, 1e-9);
}

TEST(HighPass3, PassesHighFrequenciesAndClampsTheOutput)
{
    HighPass3 filter;
    double y = 0.0;
    for (int i = 0; i < 2000; ++i)
        y = filter.process(0.01, (i % 2 == 0) ? 0.5 : -0.5);
    EXPECT_NEAR(std::fabs(y), 0.5, 0.02);
    HighPass3 loud;
    // An input of ±7 is clamped to exactly ±1 on a new filter.
    EXPECT_EQ(loud.process(0.01, 7.0), 1.0);
    EXPECT_EQ(loud.process(0.01, -7.0), -1.0);
}

TEST(HighPass3, ResetForgetsThePast)
{
    HighPass3 used;
    HighPass3 fresh;
    for (int i = 0; i < 100; ++i)
        used.process(0.05, 0.3);
    used.reset();
    // After reset, the used filter's first output must equal that of a filter that never ran.
    EXPECT_EQ(used.process(0.05, 0.2), fresh.process(0.05, 0.2));
}

} // namespace
