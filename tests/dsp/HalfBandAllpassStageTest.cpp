#include "dsp/HalfBandAllpassStage.h"

#include "ToneMeasurement.h"

#include <gtest/gtest.h>

#include <vector>

namespace scorchwire {
namespace {

TEST(HalfBandAllpassDesign, ReproducesTheSteepAndRelaxedCoefficients)
{
    const std::vector<double> steep = {0.07711507983241622, 0.2659685265210946, 0.4820706250610472,
                                       0.6651041532634957,  0.7968204713315797, 0.8841015085506159,
                                       0.9412514277740471,  0.9820054141886075};
    const std::vector<double> relaxed = {0.08143002317661586, 0.31565984021665966, 0.7097708001024772};

    const std::vector<double> designedSteep = designHalfBandAllpass(69.0, 0.01);
    ASSERT_EQ(designedSteep.size(), steep.size());
    for (std::size_t i = 0; i < steep.size(); ++i) {
        EXPECT_NEAR(designedSteep[i], steep[i], 1e-14) << i;
        EXPECT_EQ(static_cast<float>(designedSteep[i]), static_cast<float>(steep[i])) << i;
    }

    const std::vector<double> designedRelaxed = designHalfBandAllpass(69.0, 0.2);
    ASSERT_EQ(designedRelaxed.size(), relaxed.size());
    for (std::size_t i = 0; i < relaxed.size(); ++i)
        EXPECT_NEAR(designedRelaxed[i], relaxed[i], 1e-14) << i;
}

TEST(HalfBandAllpassDesign, WiderTransitionOrLessAttenuationNeedsFewerSections)
{
    EXPECT_LT(designHalfBandAllpass(69.0, 0.1).size(), designHalfBandAllpass(69.0, 0.01).size());
    EXPECT_LT(designHalfBandAllpass(30.0, 0.01).size(), designHalfBandAllpass(69.0, 0.01).size());
    EXPECT_GE(designHalfBandAllpass(1.0, 0.45).size(), 1u);
}

TEST(HalfBandAllpassDesign, RejectsWidthsOutsideTheHalfBand)
{
    EXPECT_TRUE(designHalfBandAllpass(69.0, 0.0).empty());
    EXPECT_TRUE(designHalfBandAllpass(69.0, 0.5).empty());
    EXPECT_TRUE(designHalfBandAllpass(-3.0, 0.1).empty());
}

// A single stage as a half-band low-pass at the doubled rate: the pass band stays at unity and the
// stop band above half the base rate plus the transition is at least the designed attenuation down.
TEST(HalfBandAllpassStage, UpsamplingStageMeetsItsDesign)
{
    const double baseRate = 48000.0;
    auto imageLevel = [&](double frequency) {
        HalfBandAllpassStage<8> stage;
        stage.setCoefficients(designHalfBandAllpass(69.0, 0.01));
        const std::vector<float> input = test::sine(frequency, baseRate, 12000);
        std::vector<float> doubled;
        for (float x : input) {
            float first = 0.0f;
            float second = 0.0f;
            stage.upsample(x, first, second);
            doubled.push_back(first);
            doubled.push_back(second);
        }
        const std::vector<float> settled(doubled.begin() + 8000, doubled.end());
        const double wanted = std::abs(test::toneComponent(settled, frequency, 2.0 * baseRate));
        const double image = std::abs(test::toneComponent(settled, baseRate - frequency, 2.0 * baseRate));
        return std::make_pair(wanted, image);
    };
    for (double frequency : {1000.0, 10000.0, 22000.0}) {
        const auto [wanted, image] = imageLevel(frequency);
        EXPECT_NEAR(wanted, 1.0, 1e-3) << frequency;
        EXPECT_LT(test::toDb(image / wanted), -68.0) << frequency;
    }
}

// The side-by-side form must give exactly what the stage gives, for an odd and an even number
// of sections, and leave the stage in the same state.
template <int N>
void expectPathsMatchStage(double transitionWidth)
{
    HalfBandAllpassStage<N> reference;
    reference.setCoefficients(designHalfBandAllpass(69.0, transitionWidth));
    HalfBandAllpassStage<N> lanes = reference;
    const std::vector<float> input = test::sine(3100.0, 48000.0, 600);
    HalfBandAllpassPaths<N> paths(lanes);
    for (std::size_t i = 0; i < input.size(); ++i) {
        float first = 0.0f;
        float second = 0.0f;
        reference.upsample(input[i], first, second);
        // Path 0 in lane 0, path 1 in lane 1: upsampling feeds both the input.
        const AllpassLanes up = paths.run(AllpassLanes{input[i], input[i], 0.0f, 0.0f});
        ASSERT_EQ(up[0], first) << i;
        ASSERT_EQ(up[1], second) << i;
        // Downsampling feeds path 0 the second value and path 1 the first, and averages the paths.
        const AllpassLanes down = paths.run(AllpassLanes{0.5f * second, first, 0.0f, 0.0f});
        ASSERT_EQ(0.5f * (down[0] + down[1]), reference.downsample(first, 0.5f * second)) << i;
    }
    paths.store(lanes);
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    reference.upsample(0.25f, a, b);
    lanes.upsample(0.25f, c, d);
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, d);
}

TEST(HalfBandAllpassPaths, MatchTheStageExactly)
{
    expectPathsMatchStage<8>(0.01);
    expectPathsMatchStage<3>(0.2);
}

} // namespace
} // namespace scorchwire
