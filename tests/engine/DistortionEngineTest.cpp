/*
 * Tests the distortion engine through its public calls only. Each test builds a fresh engine with
 * makeEngine, sets parameters by id, pushes sample blocks through run, then checks the left
 * output, the stored values, the switch fades or the display taps. Parameter changes are checked
 * only after at least one block has run. Several tests feed two engines different inputs or
 * different block splits and expect exactly the same samples, so any hidden state that depends on
 * block edges shows up as a mismatch.
 */
#include "engine/DistortionEngine.h"

#include "ToneMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace scorchwire;

namespace {

// The engine is prepared with 512 and the rate before its channel counts are set. By default it is
// stereo at 44100 Hz, and in and out always get the same count.
std::unique_ptr<DistortionEngine> makeEngine(int channels = 2, double rate = 44100.0)
{
    auto engine = std::make_unique<DistortionEngine>();
    engine->prepare(512, rate);
    engine->setChannelCounts(channels, channels);
    return engine;
}

// Runs the engine on stereo input in blocks of the given sizes and returns the left output.
std::vector<float> run(DistortionEngine& engine, const std::vector<float>& left,
                       const std::vector<float>& right, const std::vector<int>& blocks)
{
    // Both outputs are sized to the left input, and the right output is filled but dropped. The
    // block sizes must add up to no more than the input length, or the offset pointers run past
    // the buffers.
    std::vector<float> outL(left.size()), outR(left.size());
    size_t pos = 0;
    for (int n : blocks) {
        // Each block reads and writes at the same offset, so the output lines up sample for sample
        // with the input.
        const float* in[2] = {left.data() + pos, right.data() + pos};
        float* out[2] = {outL.data() + pos, outR.data() + pos};
        engine.processBlock(in, out, n);
        pos += static_cast<size_t>(n);
    }
    return outL;
}

} // namespace

class DistortionEngineTest : public ::testing::Test {};

TEST_F(DistortionEngineTest, FreshEngineStoresTheTableDefaults)
{
    auto engine = makeEngine();
    double values[kNumParameters];
    engine->storedValues(values);
    for (int id = 0; id < kNumParameters; ++id) {
        // Ids 0, 6 and 9 to 12 default to 0.5 and every other id to 0.0. The loop uses raw
        // indices, so it must change if the parameter table is reordered.
        const bool half = id == 0 || id == 6 || (id >= 9 && id <= 12);
        EXPECT_EQ(values[id], half ? 0.5 : 0.0) << "parameter " << id;
    }
}

TEST_F(DistortionEngineTest, SwitchesArmTheirFadesOnlyOnRealChanges)
{
    // Each case sets a switch, waits until any fade it started has ended, sends a second value and
    // checks whether one block armed the fade again. An exact repeat such as 0.25 stays idle, 0.3
    // arms it, and Punch arms only on the way to 0, not between two non-zero values.
    const struct {
        const char* what;
        int id;
        double first, second;
        SwitchFades::Which fade;
        bool armed;
    } cases[] = {
        {"filter type re-sent as 0.25", kFilterType, 0.25, 0.25, SwitchFades::kFilter, false},
        {"filter type re-sent as 0.3 (inexact in float)", kFilterType, 0.3, 0.3, SwitchFades::kFilter, true},
        {"algorithm re-sent as 0.5", kDistoSelect, 0.5, 0.5, SwitchFades::kAlgorithm, false},
        {"Punch 0.2 to 0.7", kPunch, 0.2, 0.7, SwitchFades::kPunch, false},
        {"Punch 0.2 to 0", kPunch, 0.2, 0.0, SwitchFades::kPunch, true},
    };
    // One silent sample per block is enough for the engine to take up a parameter change and
    // advance its fades.
    const std::vector<float> one(1, 0.0f);
    for (const auto& c : cases) {
        auto engine = makeEngine();
        engine->setParameter(c.id, c.first);
        run(*engine, one, one, {1});
        // Blocks are run until the first value's fade has ended, so only the second change is
        // measured.
        while (engine->fade(c.fade).mixing())
            run(*engine, one, one, {1});
        engine->setParameter(c.id, c.second);
        run(*engine, one, one, {1});
        EXPECT_EQ(engine->fade(c.fade).mixing(), c.armed) << c.what;
    }
}

TEST_F(DistortionEngineTest, TwoSwitchesInOneBlockFadeOneAfterTheOther)
{
    auto engine = makeEngine();
    const std::vector<float> silence(2000, 0.0f);
    engine->setParameter(kFilterType, 0.5);
    engine->setParameter(kDistoSelect, 0.25);
    run(*engine, silence, silence, {1});
    // Both switches change in the same block, but only the filter fade starts; the algorithm fade
    // stays at position 0.
    EXPECT_TRUE(engine->fade(SwitchFades::kFilter).mixing());
    EXPECT_EQ(engine->fade(SwitchFades::kAlgorithm).position(), 0) << "waits its turn";
    // At 44100 Hz a fade is 441 steps long and mixes 440 samples. The first block gave 1 and this
    // one gives 439, so the filter fade ends here while the algorithm fade still has not moved.
    run(*engine, silence, silence, {439});
    EXPECT_FALSE(engine->fade(SwitchFades::kFilter).mixing());
    EXPECT_EQ(engine->fade(SwitchFades::kAlgorithm).position(), 0);
    // The algorithm fade starts only after the filter fade is done, and 440 more samples finish
    // it.
    run(*engine, silence, silence, {440});
    EXPECT_FALSE(engine->fade(SwitchFades::kAlgorithm).mixing());
}

TEST_F(DistortionEngineTest, DistortionRunsIn64SampleChunksWhateverTheHostBlock)
{
    // Overdrive steps its smoothers once per call, so its output shows the chunking.
    const auto input = test::sine(440.0, 44100.0, 150, 0.5);
    auto render = [&](const std::vector<int>& blocks) {
        auto engine = makeEngine();
        engine->setParameter(kDistoParam1, 1.0);
        engine->setParameter(kDistoParam2, 1.0);
        return run(*engine, input, input, blocks);
    };
    const auto whole = render({150});
    // 64, 64 and 22 cut the input into the same 64-sample chunks as one 150-sample block, so the
    // samples must match. Three blocks of 50 move the chunk edges and must change the output.
    EXPECT_EQ(whole, render({64, 64, 22}));
    EXPECT_NE(whole, render({50, 50, 50}));
}

TEST_F(DistortionEngineTest, MonoMatchesEachChannelOfStereoWithPunch)
{
    // A quiet sine at 0.05 amplitude, so the threefold Punch gain can be measured without
    // clipping.
    const auto input = test::sine(220.0, 44100.0, 2048, 0.05);
    auto stereo = makeEngine(2);
    auto mono = makeEngine(1);
    for (auto* engine : {stereo.get(), mono.get()}) {
        engine->setParameter(kDistoParam2, 0.0); // Overdrive fully dry
        engine->setParameter(kPunch, 1.0);
    }
    const auto left = run(*stereo, input, input, {512, 512, 512, 512});
    std::vector<float> monoOut(input.size());
    for (size_t pos = 0; pos < input.size(); pos += 512) {
        // A one-channel engine is fed by giving both pointer slots the same input and the same
        // output buffer.
        const float* in[2] = {input.data() + pos, input.data() + pos};
        float* out[2] = {monoOut.data() + pos, monoOut.data() + pos};
        mono->processBlock(in, out, 512);
    }
    EXPECT_EQ(left, monoOut);
    float inPeak = 0, outPeak = 0;
    // Peaks are taken only after the first 1024 samples, leaving the start of the run out of the
    // ratio.
    for (size_t i = 1024; i < input.size(); ++i) {
        inPeak = std::max(inPeak, std::fabs(input[i]));
        outPeak = std::max(outPeak, std::fabs(monoOut[i]));
    }
    EXPECT_NEAR(outPeak / inPeak, 3.0, 0.15) << "Punch 1.0 raises a quiet signal threefold";
}

TEST_F(DistortionEngineTest, NonFiniteInputCountsAsSilenceAndNeverComesOut)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 0.125 is exact in binary, so the loop steps through nine selector values, 0, 0.125 … 1.0,
    // without drift.
    for (double algorithm = 0.0; algorithm <= 1.0; algorithm += 0.125) {
        auto dirty = makeEngine();
        auto clean = makeEngine();
        for (auto* engine : {dirty.get(), clean.get()}) {
            engine->setParameter(kDistoSelect, algorithm);
            engine->setParameter(kFilterType, 0.25);
        }
        auto input = test::sine(330.0, 44100.0, 1024, 0.8);
        auto zeroed = input;
        // Samples 100 to 199 cycle NaN, +inf and -inf. The reference input has zeros there, and
        // both outputs must be equal sample for sample.
        for (size_t i = 100; i < 200; ++i) {
            input[i] = (i % 3 == 0) ? nan : (i % 3 == 1 ? inf : -inf);
            zeroed[i] = 0.0f;
        }
        const auto out = run(*dirty, input, input, {512, 512});
        const auto expected = run(*clean, zeroed, zeroed, {512, 512});
        for (float s : out)
            ASSERT_TRUE(std::isfinite(s)) << "algorithm " << algorithm;
        EXPECT_EQ(out, expected) << "algorithm " << algorithm;
    }
}

TEST_F(DistortionEngineTest, PeakTapTakesTheLargestMagnitudePerBlock)
{
    auto engine = makeEngine();
    // With parameter 2 at 0, Overdrive is fully dry, so the taps see the plateaus at their input
    // levels.
    engine->setParameter(kDistoParam2, 0.0);
    // Let the Absorption smoother open fully, then feed a negative and a positive plateau.
    std::vector<float> left(8192 + 512, 0.0f), right(8192 + 512, 0.0f);
    for (size_t i = 8192; i < left.size(); ++i) {
        left[i] = i < 8192 + 256 ? -0.8f : 0.3f;
        right[i] = 0.2f;
    }
    // 17 blocks of 512 cover exactly 8192 + 512 samples, and the last block holds both plateaus.
    // Its left peak must be 0.8, the magnitude of -0.8, not the larger signed value 0.3.
    run(*engine, left, right, std::vector<int>(17, 512));
    EXPECT_NEAR(engine->displayTaps().peak(0), 0.8f, 0.02f) << "the negative excursion counts";
    EXPECT_NEAR(engine->displayTaps().peak(1), 0.2f, 0.02f);
}

TEST_F(DistortionEngineTest, AbsorptionClosesTheLowpass)
{
    // A 12 kHz sine. RMS is taken over the last 4096 of 8192 samples, and a closed filter must
    // leave less than a tenth of the open level.
    const auto input = test::sine(12000.0, 44100.0, 8192, 0.1);
    auto level = [&](double absorption) {
        auto engine = makeEngine();
        engine->setParameter(kDistoParam2, 0.0);
        engine->setParameter(kAbsorption, absorption);
        const auto out = run(*engine, input, input, std::vector<int>(16, 512));
        double sum = 0;
        for (size_t i = 4096; i < out.size(); ++i)
            sum += static_cast<double>(out[i]) * out[i];
        return std::sqrt(sum / 4096.0);
    };
    const double open = level(0.0);
    const double closed = level(1.0);
    EXPECT_GT(open, 0.05);
    EXPECT_LT(closed, open * 0.1);
}

TEST_F(DistortionEngineTest, DamagedValuesNeitherStickNorBreakTheSound)
{
    auto engine = makeEngine();
    // A NaN leaves the stored value at its default of 0.5.
    engine->setParameter(kCutoff, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(engine->getParameter(kCutoff), 0.5) << "a NaN is ignored";

    const auto input = test::sine(200.0, 44100.0, 2048, 0.9);
    for (int algorithm = 0; algorithm <= 8; ++algorithm) {
        auto damaged = makeEngine();
        // algorithm / 8.0 maps the nine algorithms 0 … 8 onto selector values 0, 0.125 … 1.
        damaged->setParameter(kDistoSelect, algorithm / 8.0);
        const struct {
            int id;
            double value;
        } values[] = {{kDistoParam1, -3.0}, {kDistoParam2, 7.0}, {kPunch, 40.0}, {kCutoff, 1e30},
                      {kResonance, -2.0}, {kEnvelope, 1e9}, {kAbsorption, -5.0},
                      {kQuadLowDrive, 1e9}, {kFilterType, 0.25}};
        for (const auto& v : values)
            damaged->setParameter(v.id, v.value);
        const auto out = run(*damaged, input, input, {1024, 1024});
        for (float s : out)
            ASSERT_TRUE(std::isfinite(s)) << "algorithm " << algorithm;
    }
}

// A damaged state or a careless host may deliver values far outside 0 ... 1. Held to the range,
// they cannot leave an infinity in one of the chain's smoothers, which would then ignore every
// value that follows (or turn into a NaN that silences the plug-in for good).
TEST_F(DistortionEngineTest, ValuesOutsideTheRangeAreHeldToIt)
{
    const auto input = test::sine(220.0, 44100.0, 8192, 0.5);
    // RMS over the second half of the output, after the filter has had half the run to settle.
    const auto level = [](const std::vector<float>& out) {
        double sum = 0;
        for (size_t i = out.size() / 2; i < out.size(); ++i)
            sum += static_cast<double>(out[i]) * out[i];
        return std::sqrt(sum / static_cast<double>(out.size() / 2));
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        int id;
        double damaged;
        double stored;
        double next;
    } cases[] = {{kAbsorption, -infinity, 0.0, 1.0}, {kAbsorption, infinity, 1.0, 0.0},
                 {kResonance, infinity, 1.0, 0.0},   {kCutoff, 1e300, 1.0, 0.1},
                 {kEnvelope, -7.0, 0.0, 1.0},        {kPunch, 40.0, 1.0, 0.0}};
    for (const auto& c : cases) {
        // The "Lowpass2" filter type: every smoother of the chain is heard.
        auto engine = makeEngine();
        engine->setParameter(kFilterType, 1.0);
        engine->setParameter(c.id, c.damaged);
        EXPECT_EQ(engine->getParameter(c.id), c.stored) << "parameter " << c.id;
        // Four blocks run with the damaged value before it is replaced. An infinity left in a
        // smoother would keep the level from following the next value.
        run(*engine, input, input, std::vector<int>(4, 512));
        engine->setParameter(c.id, c.next);
        const double after = level(run(*engine, input, input, std::vector<int>(16, 512)));

        // The reference engine never sees the damaged value. The damaged engine must end within 10
        // % of its RMS.
        auto reference = makeEngine();
        reference->setParameter(kFilterType, 1.0);
        reference->setParameter(c.id, c.next);
        run(*reference, input, input, std::vector<int>(4, 512));
        const double expected = level(run(*reference, input, input, std::vector<int>(16, 512)));
        EXPECT_NEAR(after, expected, expected * 0.1) << "parameter " << c.id << " value " << c.damaged;
    }
}
