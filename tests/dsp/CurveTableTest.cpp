/*
 * Tests CurveTable lookup on a four-point ramp: linear interpolation inside the grid and clamping
 * to the end samples outside it, including for infinities and NaN. It also checks the sizes,
 * monotonic shapes and key values of the fuzz stage curve and the three circuit curves.
 */
#include "dsp/CurveTable.h"
#include "dsp/CurveTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using scorchwire::CurveTable;

namespace {

const float kSamples[4] = {10.0f, 20.0f, 40.0f, 80.0f};
// With samples 10, 20, 40, 80 at inputs 1.0, 1.5, 2.0, 2.5, each interval has its own slope, so
// interpolation errors in any interval would show.
const CurveTable kRamp{1.0f, 0.0f, 2.0f, 4, kSamples}; // inputs 1.0 ... 2.5 in steps of 0.5

struct LookupCase {
    double x;
    double expected;
};

class CurveTableLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(CurveTableLookup, ReadsOrClampsTheCurve)
{
    // Worked case: 2.25 lies halfway between grid points 2.0 and 2.5, so it reads (40 + 80) / 2 =
    // 60. Inputs past either end, infinities and NaN return an end sample, with NaN going to the
    // first one.
    EXPECT_DOUBLE_EQ(kRamp.lookup(GetParam().x), GetParam().expected);
}

const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Boundaries, CurveTableLookup,
                         testing::Values(LookupCase{1.0, 10.0},    // at x0: first sample
                                         LookupCase{1.25, 15.0},   // halfway between samples
                                         LookupCase{2.25, 60.0},   // halfway in the last interval
                                         LookupCase{2.5, 80.0},    // exactly the last grid point
                                         LookupCase{0.8, 10.0},    // less than one step below x0
                                         LookupCase{-7.0, 10.0},   // far below x0
                                         LookupCase{2.6, 80.0},    // above the range
                                         LookupCase{1e12, 80.0},   // beyond the 32-bit index range
                                         LookupCase{kInf, 80.0},
                                         LookupCase{-kInf, 10.0},
                                         LookupCase{std::nan(""), 10.0}));

TEST(CurveTables, FuzzStageCurvePassesItsMeasuredPointsMonotonically)
{
    const CurveTable& curve = scorchwire::fuzzStageCurve;
    // 2001 samples. The lookups at -5 and 5 are the ends of the range checked here.
    ASSERT_EQ(curve.count, 2001);
    EXPECT_FLOAT_EQ(curve.lookup(-5.0), 142.1541f);
    EXPECT_FLOAT_EQ(curve.lookup(-0.5), 49.7876f);
    EXPECT_FLOAT_EQ(curve.lookup(0.0), 42.0922f);
    EXPECT_FLOAT_EQ(curve.lookup(2.5), 33.1611f);
    EXPECT_FLOAT_EQ(curve.lookup(5.0), 30.3112f);
    // Checks the raw samples, not lookups, so every stored sample must fall strictly below the one
    // before it.
    for (int i = 1; i < curve.count; ++i)
        ASSERT_LT(curve.data[i], curve.data[i - 1]) << "sample " << i;
}

TEST(CurveTables, CircuitCurvesHaveTheirShape)
{
    using scorchwire::clipperCurveNegative;
    using scorchwire::clipperCurvePositive;
    using scorchwire::diodeFeedbackCurve;
    // All three circuit curves have 100 samples. The feedback curve falls while both clipper
    // curves rise.
    for (const CurveTable* curve : {&diodeFeedbackCurve, &clipperCurvePositive, &clipperCurveNegative})
        ASSERT_EQ(curve->count, 100);
    for (int i = 1; i < 100; ++i) {
        EXPECT_LT(diodeFeedbackCurve.data[i], diodeFeedbackCurve.data[i - 1]);
        EXPECT_GT(clipperCurvePositive.data[i], clipperCurvePositive.data[i - 1]);
        EXPECT_GT(clipperCurveNegative.data[i], clipperCurveNegative.data[i - 1]);
    }
    // The negative half equals the positive one at low level and saturates lower.
    EXPECT_EQ(clipperCurveNegative.data[24], clipperCurvePositive.data[24]);
    // These end values match clipperOutput(5.0) and the magnitude of clipperOutput(-5.0) in the
    // clipper tests.
    EXPECT_FLOAT_EQ(clipperCurvePositive.data[99], 0.801341f);
    EXPECT_FLOAT_EQ(clipperCurveNegative.data[99], 0.674682f);
    EXPECT_FLOAT_EQ(diodeFeedbackCurve.data[99], -0.552156f);
}

} // namespace
