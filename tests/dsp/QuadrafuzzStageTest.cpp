#include "dsp/QuadrafuzzStage.h"

#include "ToneMeasurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <vector>

namespace scorchwire {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kBlockRate = 44100.0;
constexpr int kOversampling = 8;
constexpr int kChunk = 64;
// Enough single-sample smoother steps for the drive smoother to reach its final value exactly.
constexpr int kSmootherSettleCalls = 3000;

std::vector<float> noise(int length, unsigned seed, float amplitude)
{
    std::vector<float> signal(static_cast<size_t>(length));
    for (float& sample : signal) {
        seed = seed * 1664525u + 1013904223u;
        sample = amplitude * static_cast<float>(static_cast<int>(seed >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
    }
    return signal;
}

// Runs a signal through the stage in the engine's 64-sample chunks.
std::vector<float> processInChunks(QuadrafuzzStage& stage, std::vector<float> signal)
{
    for (size_t start = 0; start < signal.size(); start += kChunk) {
        const int n = static_cast<int>(std::min<size_t>(kChunk, signal.size() - start));
        stage.process(signal.data() + start, signal.data() + start, n);
    }
    return signal;
}

void setBandDrives(QuadrafuzzStage& stage, float drive)
{
    for (int index = QuadrafuzzStage::kLowDriveControl; index <= QuadrafuzzStage::kHighDriveControl; ++index)
        stage.setControl(index, drive);
}

void settleDriveSmoother(QuadrafuzzStage& stage)
{
    for (int i = 0; i < kSmootherSettleCalls; ++i)
        stage.process(nullptr, nullptr, 0);
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

// Gain of a band filter at a frequency given in Hz of a 44.1 kHz host, measured on its impulse response.
double bandGainAt(BandBiquad band, double frequencyHz)
{
    band.clear();
    const double omega = 2.0 * kPi * frequencyHz / (kOversampling * kBlockRate);
    std::complex<double> sum = 0.0;
    for (int i = 0; i < (1 << 17); ++i)
        sum += band.step(i == 0 ? 1.0 : 0.0) * std::polar(1.0, -omega * i);
    return std::abs(sum);
}

TEST(QuadrafuzzStage, IsLinearWhenEveryBandDriveIsZero)
{
    const int length = 2048;
    const std::vector<float> a = noise(length, 11, 0.5f);
    const std::vector<float> b = test::sine(0.013, 1.0, length, 0.5f);
    std::vector<float> mix(length);
    for (int i = 0; i < length; ++i)
        mix[i] = 0.7f * a[i] - 1.3f * b[i];

    auto superpositionError = [&](float bandDrive) {
        QuadrafuzzStage stageA;
        QuadrafuzzStage stageB;
        QuadrafuzzStage stageMix;
        for (QuadrafuzzStage* stage : { &stageA, &stageB, &stageMix })
            setBandDrives(*stage, bandDrive);
        const std::vector<float> outA = processInChunks(stageA, a);
        const std::vector<float> outB = processInChunks(stageB, b);
        std::vector<float> expected(length);
        for (int i = 0; i < length; ++i)
            expected[i] = 0.7f * outA[i] - 1.3f * outB[i];
        return largestDifference(processInChunks(stageMix, mix), expected);
    };
    EXPECT_LT(superpositionError(0.0f), 1e-5f);
    // The default drives distort, so the check above can tell.
    EXPECT_GT(superpositionError(0.5f), 0.05f);
}

TEST(QuadrafuzzStage, BandsAddUpToAThirdOfTheInputAtDcPlusTheDryBleed)
{
    QuadrafuzzStage stage;
    setBandDrives(stage, 0.0f);
    settleDriveSmoother(stage);
    const std::vector<float> out = processInChunks(stage, std::vector<float>(8192, 0.5f));
    // Default gains: pre-gain, drive and wet 1, dry bleed 0.01.
    EXPECT_NEAR(out.back(), 0.5 * (1.0 / 3.0 + 0.01), 1e-6);
}

TEST(QuadrafuzzStage, LowBandDriveRaisesSmallSignalGain)
{
    auto wetOutputAtDc = [](float lowDrive) {
        QuadrafuzzStage stage;
        setBandDrives(stage, 0.0f);
        stage.setControl(QuadrafuzzStage::kLowDriveControl, lowDrive);
        settleDriveSmoother(stage);
        const float level = 1e-6f;
        const std::vector<float> out = processInChunks(stage, std::vector<float>(8192, level));
        return out.back() - 0.01 * level;
    };
    // Drive 0.5 turns the band's gain of 1/3 into 78/9 for small signals.
    EXPECT_NEAR(wetOutputAtDc(0.5f) / wetOutputAtDc(0.0f), 26.0, 0.01);
}

struct BandCase {
    int control;
    double frequencyHz;
};

class QuadrafuzzBandDrive : public ::testing::TestWithParam<BandCase> {};

// A band's drive raises the small-signal gain of that band from 1/3 to 51/3, so a quiet tone at the
// band's centre comes out much louder, while the other bands barely pass it.
TEST_P(QuadrafuzzBandDrive, ActsOnItsOwnBand)
{
    const BandCase c = GetParam();
    auto outputLevel = [&](float drive) {
        QuadrafuzzStage stage;
        setBandDrives(stage, 0.0f);
        stage.setControl(c.control, drive);
        settleDriveSmoother(stage);
        const std::vector<float> out = processInChunks(stage, test::sine(c.frequencyHz / kBlockRate, 1.0, 16384, 1e-4f));
        double energy = 0.0;
        for (size_t i = out.size() / 2; i < out.size(); ++i)
            energy += static_cast<double>(out[i]) * out[i];
        return std::sqrt(energy);
    };
    EXPECT_GT(outputLevel(1.0f) / outputLevel(0.0f), 10.0);
}

INSTANTIATE_TEST_SUITE_P(Bands, QuadrafuzzBandDrive,
    ::testing::Values(BandCase { QuadrafuzzStage::kLowDriveControl, 147.0 },
        BandCase { QuadrafuzzStage::kLowMidDriveControl, 587.0 },
        BandCase { QuadrafuzzStage::kHighMidDriveControl, 2490.0 },
        BandCase { QuadrafuzzStage::kHighDriveControl, 4980.0 }));

TEST(QuadrafuzzStage, ZeroLengthCallDesignsTheBands)
{
    QuadrafuzzStage stage;
    for (int b = 0; b < QuadrafuzzStage::kBandCount; ++b)
        EXPECT_EQ(bandGainAt(stage.band(b), 1000.0), 0.0) << "band " << b;
    stage.process(nullptr, nullptr, 0);

    // Corners and centres sit at fixed frequencies of a 44.1 kHz host. The outer bands have a
    // corner gain of Q = 10^(0.7071/20); the inner band-passes peak at 0 dB.
    const double outerQ = std::pow(10.0, 0.7071067811865476 / 20.0);
    EXPECT_NEAR(bandGainAt(stage.band(0), 147.0), outerQ, 1e-6);
    EXPECT_NEAR(bandGainAt(stage.band(1), 587.0), 1.0, 1e-6);
    EXPECT_NEAR(bandGainAt(stage.band(2), 2490.0), 1.0, 1e-6);
    EXPECT_NEAR(bandGainAt(stage.band(3), 4980.0), outerQ, 1e-6);
    EXPECT_NEAR(bandGainAt(stage.band(0), 0.0), 1.0, 1e-6);
    EXPECT_NEAR(bandGainAt(stage.band(3), 0.0), 0.0, 1e-6);
}

TEST(QuadrafuzzStage, ZeroLengthCallStepsTheDriveSmoother)
{
    const std::vector<float> in = noise(kChunk, 5, 0.5f);
    QuadrafuzzStage afterEmptyCall;
    afterEmptyCall.process(nullptr, nullptr, 0);
    std::vector<float> outAfterEmptyCall(kChunk);
    afterEmptyCall.process(in.data(), outAfterEmptyCall.data(), kChunk);

    // A call with one zero sample steps the smoother once too and leaves every filter at rest.
    QuadrafuzzStage afterSilentSample;
    const float zero = 0.0f;
    float ignored = 1.0f;
    afterSilentSample.process(&zero, &ignored, 1);
    std::vector<float> outAfterSilentSample(kChunk);
    afterSilentSample.process(in.data(), outAfterSilentSample.data(), kChunk);

    QuadrafuzzStage untouched;
    std::vector<float> outUntouched(kChunk);
    untouched.process(in.data(), outUntouched.data(), kChunk);

    EXPECT_EQ(outAfterEmptyCall, outAfterSilentSample);
    EXPECT_GT(largestDifference(outAfterEmptyCall, outUntouched), 1e-3f);
}

TEST(QuadrafuzzStage, SplitCallsMatchOneLongCall)
{
    const std::vector<float> in = noise(300, 23, 0.8f);
    QuadrafuzzStage whole;
    QuadrafuzzStage split;
    settleDriveSmoother(whole);
    settleDriveSmoother(split);

    std::vector<float> outWhole = in;
    whole.process(outWhole.data(), outWhole.data(), static_cast<int>(outWhole.size()));

    std::vector<float> outSplit(in.size());
    int start = 0;
    for (int length : { 1, 63, 64, 100, 72 }) {
        split.process(in.data() + start, outSplit.data() + start, length);
        start += length;
    }
    ASSERT_EQ(start, static_cast<int>(in.size()));
    EXPECT_EQ(outSplit, outWhole);
}

TEST(QuadrafuzzStage, SilenceInGivesExactSilenceOutOnceTheBandsHaveDecayed)
{
    QuadrafuzzStage stage;
    processInChunks(stage, noise(4096, 3, 0.9f));
    const std::vector<float> silence(kChunk, 0.0f);
    int chunksUntilSilent = -1;
    for (int c = 0; c < 2000 && chunksUntilSilent < 0; ++c) {
        const std::vector<float> out = processInChunks(stage, silence);
        if (std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }))
            chunksUntilSilent = c;
    }
    ASSERT_GE(chunksUntilSilent, 0);
    // The silence is exact because the band tails were flushed, not left to crawl towards zero.
    for (int b = 0; b < QuadrafuzzStage::kBandCount; ++b) {
        EXPECT_EQ(stage.band(b).section().y1, 0.0) << "band " << b;
        EXPECT_EQ(stage.band(b).section().y2, 0.0) << "band " << b;
    }
    for (int c = 0; c < 100; ++c)
        EXPECT_EQ(processInChunks(stage, silence), silence);
}

TEST(QuadrafuzzStage, BypassCopiesTheInput)
{
    const std::vector<float> in = noise(100, 9, 0.5f);
    QuadrafuzzStage stage;
    stage.setControl(QuadrafuzzStage::kBypassControl, 1.0f);
    std::vector<float> out(in.size());
    stage.process(in.data(), out.data(), static_cast<int>(in.size()));
    EXPECT_EQ(out, in);
    EXPECT_EQ(processInChunks(stage, in), in);

    // Only values above one half switch it on.
    stage.setControl(QuadrafuzzStage::kBypassControl, 0.5f);
    EXPECT_NE(processInChunks(stage, in), in);
}

TEST(QuadrafuzzStage, IgnoresControlIndicesOutOfRange)
{
    const std::vector<float> in = noise(256, 13, 0.5f);
    QuadrafuzzStage reference;
    QuadrafuzzStage poked;
    for (int index : { -1, 9, 100, INT_MIN, INT_MAX })
        poked.setControl(index, 1.0f);
    EXPECT_EQ(processInChunks(poked, in), processInChunks(reference, in));
}

// The run with the four bands in one vector, and a run whose samples are taken apart into their
// quarters, give exactly what process() gives, across chunks and calls longer than a chunk.
TEST(QuadrafuzzStage, EveryFormOfTheRunMatchesProcess)
{
    QuadrafuzzStage reference, wide, quartered;
    for (QuadrafuzzStage* stage : {&reference, &wide, &quartered}) {
        setBandDrives(*stage, 0.7f);
        stage->setControl(QuadrafuzzStage::kDriveControl, 0.9f);
    }
    std::vector<float> expected = noise(3000, 5, 0.8f);
    std::vector<float> input = expected;
    const int calls[] = {64, 1, 150, 17};
    for (int start = 0, call = 0; start < static_cast<int>(input.size()); ++call) {
        const int n = std::min(calls[call % 4], static_cast<int>(input.size()) - start);
        reference.process(expected.data() + start, expected.data() + start, n);
        QuadrafuzzStage::WideRun wideRun(wide);
        QuadrafuzzStage::Run quarterRun(quartered);
        for (int i = start; i < start + n; ++i) {
            const float x = input[i];
            quarterRun.begin(x);
            for (int j = 0; j < QuadrafuzzStage::Run::kQuarters; ++j)
                quarterRun.quarter(j);
            const float y = quarterRun.end();
            ASSERT_EQ(wideRun.step(x), expected[i]) << i;
            ASSERT_EQ(y, expected[i]) << i;
        }
        wideRun.store();
        quarterRun.store();
        start += n;
    }
}

} // namespace
} // namespace scorchwire
