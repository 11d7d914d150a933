/*
 * Tests the clip stage and the diode clipper model behind it. The tests check the pre-clipper
 * ceiling, the output bound given by clipper ceiling times level, the level drop from setParam2,
 * and the clipper's sign handling and asymmetry. Two further tests drive pairs of stages through
 * PairRun. A PairRun is built at the start of each call, fed per sample with step (or per quarter
 * with quarter and then finish), and closed with store, which writes its state back so the next
 * call continues where it stopped. Both paired forms must match two separate stages bit for bit.
 */
#include "dsp/ClipInfernoStage.h"
#include "dsp/DiodeClipperModel.h"

#include "ToneMeasurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using scorchwire::ClipInfernoStage;
using scorchwire::DiodeClipperModel;

namespace {

// Returns the largest magnitude from index from to the end, or 0 for an empty range.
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
    // Uses an amplitude of 20 so the pre-clipper is driven hard enough to reach its ceiling.
    std::vector<float> buffer = scorchwire::test::sine(0.003, 1.0, 256 * 40, 20.0f);
    for (int start = 0; start < static_cast<int>(buffer.size()); start += 256)
        stage.preClip(buffer.data() + start, 256);
    EXPECT_LE(peak(buffer), 0.2f);
    // Exact equality shows the ceiling is hit exactly, not just approached.
    EXPECT_EQ(peak(buffer), 0.2f); // a loud input reaches it
}

TEST(ClipInfernoStage, OutputIsBoundedByTheClipperAndLevel)
{
    ClipInfernoStage stage;
    stage.setSampleRate(44100);
    stage.setParam1(1.0f);
    stage.setParam2(0.0f);
    std::vector<float> buffer = scorchwire::test::sine(0.002, 1.0, 256 * 200, 5.0f);
    for (int start = 0; start < static_cast<int>(buffer.size()); start += 256)
        stage.process(buffer.data() + start, 256);
    // Settled: clipper ceiling 0.8013 times the -5.6 dB output level.
    const float settled = peak(buffer, 256 * 100);
    // 10^(-5.6/20) is about 0.525, so the bound is about 0.8014 × 0.525 ≈ 0.421. It is measured
    // only over blocks 100 to 199, once the stage has settled.
    EXPECT_LE(settled, 0.8014f * std::pow(10.0f, -5.6f / 20.0f));
    EXPECT_GT(settled, 0.15f);
}

TEST(ClipInfernoStage, ScreamLowersTheOutputLevel)
{
    ClipInfernoStage stage;
    float buffer[16] = {};
    stage.process(buffer, 16);
    // With the default setParam2 the level is 0.45. Full setParam2 lowers it to 0.25.
    EXPECT_FLOAT_EQ(stage.level(), 0.45f);
    stage.setParam2(1.0f);
    stage.process(buffer, 16);
    EXPECT_FLOAT_EQ(stage.level(), 0.25f);
}

TEST(DiodeClipperModel, ClipperKeepsTheSignOfZero)
{
    // An input of zero still gives a small nonzero output, and its sign follows the sign of the
    // zero. So -0.0 is read on the negative half.
    EXPECT_FLOAT_EQ(DiodeClipperModel::clipperOutput(0.0), 0.00603015f);
    EXPECT_FLOAT_EQ(DiodeClipperModel::clipperOutput(-0.0), -0.00603015f);
}

TEST(DiodeClipperModel, ClipperIsAsymmetricOnlyWhenDriven)
{
    // Small inputs are mirrored exactly. At ±5 the positive half saturates at 0.8013 and the
    // negative half at 0.6747, the same values as the last points of the clipper curve tables.
    EXPECT_DOUBLE_EQ(DiodeClipperModel::clipperOutput(-0.1), -DiodeClipperModel::clipperOutput(0.1));
    EXPECT_FLOAT_EQ(DiodeClipperModel::clipperOutput(5.0), 0.801341f);
    EXPECT_FLOAT_EQ(DiodeClipperModel::clipperOutput(-5.0), -0.674682f);
}

// The pair's pipeline over a host sample's four values (pre-clipper, the circuit's two front halves
// and its back, each a value behind the one before) gives exactly what two separate stages give, for
// calls of every length the engine makes.
TEST(ClipInfernoStage, PairPipelineMatchesTwoSeparateStagesExactly)
{
    // Each host frame carries four values, so the buffers hold 4 × frames samples. The alone
    // stages process the four values of each frame in sequence.
    ClipInfernoStage aloneL, aloneR, pairL, pairR;
    for (ClipInfernoStage* s : {&aloneL, &aloneR, &pairL, &pairR})
        s->setSampleRate(48000);
    for (ClipInfernoStage* s : {&aloneL, &pairL})
        s->setParam1(0.9f);
    for (ClipInfernoStage* s : {&aloneR, &pairR})
        s->setParam2(1.0f);
    const int frames = 1500;
    std::vector<float> left = scorchwire::test::sine(0.0031, 0.25, 4 * frames, 1.5f);
    std::vector<float> right = scorchwire::test::sine(0.0007, 0.25, 4 * frames, 0.4f);
    std::vector<float> expectedL = left, expectedR = right;
    const int calls[] = {64, 1, 2, 37};
    // Call lengths cycle through 64, 1, 2 and 37 frames. The last call is cut to the frames that
    // remain, so 1500 frames end partway through a cycle.
    for (int start = 0, call = 0; start < frames; ++call) {
        const int n = std::min(calls[call % 4], frames - start);
        aloneL.process(expectedL.data() + 4 * start, 4 * n);
        aloneR.process(expectedR.data() + 4 * start, 4 * n);
        // A new PairRun is built for each call. Without the store at the end of the call, the next
        // call would not see the state left by this one.
        ClipInfernoStage::PairRun pair(pairL, pairR);
        // Zeroed at the start of each call. Its contents are not written out for the first frame,
        // because of the i > start check.
        scorchwire::FloatLanes previous[4] = {};
        for (int i = start; i < start + n; ++i) {
            scorchwire::FloatLanes current[4];
            for (int j = 0; j < 4; ++j)
                current[j] = scorchwire::FloatLanes{left[4 * i + j], right[4 * i + j], 0.0f, 0.0f};
            for (int j = 0; j < 4; ++j)
                pair.quarter(current, previous, j);
            // Writes back the frame finished one step late. Skipped on the first frame of a call,
            // where previous holds no frame of this call yet.
            if (i > start)
                for (int j = 0; j < 4; ++j) {
                    left[4 * (i - 1) + j] = previous[j][0];
                    right[4 * (i - 1) + j] = previous[j][1];
                }
            std::copy(current, current + 4, previous);
        }
        // finish completes the last frame of the call, which the loop left half-done in previous.
        pair.finish(previous);
        for (int j = 0; j < 4; ++j) {
            left[4 * (start + n - 1) + j] = previous[j][0];
            right[4 * (start + n - 1) + j] = previous[j][1];
        }
        pair.store();
        start += n;
    }
    EXPECT_EQ(left, expectedL);
    EXPECT_EQ(right, expectedR);
}

} // namespace

namespace {

// The paired form runs both channels' circuits side by side; it must give exactly what two
// separate stages give, also with different settings per channel and varying call lengths.
TEST(ClipInfernoStage, PairMatchesTwoSeparateStagesExactly)
{
    // Unlike the pipeline test, each channel here has both parameters set differently, and buffers
    // hold one value per sample.
    ClipInfernoStage aloneL, aloneR, pairL, pairR;
    for (ClipInfernoStage* s : {&aloneL, &aloneR, &pairL, &pairR})
        s->setSampleRate(48000);
    for (ClipInfernoStage* s : {&aloneL, &pairL}) {
        s->setParam1(0.9f);
        s->setParam2(0.2f);
    }
    for (ClipInfernoStage* s : {&aloneR, &pairR}) {
        s->setParam1(0.3f);
        s->setParam2(1.0f);
    }
    std::vector<float> left = scorchwire::test::sine(0.0031, 1.0, 6000, 1.5f);
    std::vector<float> right = scorchwire::test::sine(0.0007, 1.0, 6000, 0.4f);
    std::vector<float> expectedL = left, expectedR = right;
    // Lengths 256, 1, 100 and 37 repeat until all 6000 samples are used, with the last call cut
    // short.
    const int lengths[] = {256, 1, 100, 37};
    for (int start = 0, call = 0; start < 6000; ++call) {
        const int n = std::min(lengths[call % 4], 6000 - start);
        aloneL.process(expectedL.data() + start, n);
        aloneR.process(expectedR.data() + start, n);
        ClipInfernoStage::PairRun pair(pairL, pairR);
        for (int i = start; i < start + n; ++i) {
            // step takes and returns one sample per lane. Lane 0 is left and lane 1 is right.
            const scorchwire::FloatLanes y = pair.step(scorchwire::FloatLanes{left[i], right[i]});
            left[i] = y[0];
            right[i] = y[1];
        }
        pair.store();
        start += n;
    }
    EXPECT_EQ(left, expectedL);
    EXPECT_EQ(right, expectedR);
    // Checks that store also writes back the level that the right stage computed from its own
    // settings.
    EXPECT_EQ(pairR.level(), aloneR.level());
}

} // namespace
