#include "dsp/ClipInfernoStage.h"
#include "dsp/DiodeClipperModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using scorchwire::ClipInfernoStage;
using scorchwire::DiodeClipperModel;

namespace {

std::vector<float> sine(int n, float amplitude, double cyclesPerSample)
{
    std::vector<float> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = amplitude * static_cast<float>(std::sin(6.283185307179586 * cyclesPerSample * i));
    return v;
}

float peak(const std::vector<float>& v, int from = 0)
{
    float p = 0.0f;
    for (int i = from; i < static_cast<int>(v.size()); ++i)
        p = std::max(p, std::fabs(v[i]));
    return p;
}

TEST(ClipInfernoStage, PreClipperNeverExceedsItsCeiling)
{
    ClipInfernoStage stage;
    stage.setSampleRate(48000);
    stage.setParam1(1.0f);
    std::vector<float> buffer = sine(256 * 40, 20.0f, 0.003);
    for (int start = 0; start < static_cast<int>(buffer.size()); start += 256)
        stage.preClip(buffer.data() + start, 256);
    EXPECT_LE(peak(buffer), 0.2f);
    EXPECT_EQ(peak(buffer), 0.2f); // a loud input reaches it
}

TEST(ClipInfernoStage, OutputIsBoundedByTheClipperAndLevel)
{
    ClipInfernoStage stage;
    stage.setSampleRate(44100);
    stage.setParam1(1.0f);
    stage.setParam2(0.0f);
    std::vector<float> buffer = sine(256 * 200, 5.0f, 0.002);
    for (int start = 0; start < static_cast<int>(buffer.size()); start += 256)
        stage.process(buffer.data() + start, 256);
    // Settled: clipper ceiling 0.8013 times the -5.6 dB output level.
    const float settled = peak(buffer, 256 * 100);
    EXPECT_LE(settled, 0.8014f * std::pow(10.0f, -5.6f / 20.0f));
    EXPECT_GT(settled, 0.15f);
}

TEST(ClipInfernoStage, ScreamLowersTheOutputLevel)
{
    ClipInfernoStage stage;
    float buffer[16] = {};
    stage.process(buffer, 16);
    EXPECT_FLOAT_EQ(stage.level(), 0.45f);
    stage.setParam2(1.0f);
    stage.process(buffer, 16);
    EXPECT_FLOAT_EQ(stage.level(), 0.25f);
}

TEST(DiodeClipperModel, ClipperKeepsTheSignOfZero)
{
    EXPECT_FLOAT_EQ(DiodeClipperModel::clipperOutput(0.0), 0.00603015f);
    EXPECT_FLOAT_EQ(DiodeClipperModel::clipperOutput(-0.0), -0.00603015f);
}

TEST(DiodeClipperModel, ClipperIsAsymmetricOnlyWhenDriven)
{
    EXPECT_DOUBLE_EQ(DiodeClipperModel::clipperOutput(-0.1), -DiodeClipperModel::clipperOutput(0.1));
    EXPECT_FLOAT_EQ(DiodeClipperModel::clipperOutput(5.0), 0.801341f);
    EXPECT_FLOAT_EQ(DiodeClipperModel::clipperOutput(-5.0), -0.674682f);
}

} // namespace
