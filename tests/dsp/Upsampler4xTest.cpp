/*
 * Tests a 4x upsampler and downsampler that keep separate state for each channel, driven the way
 * the engine uses them. A chunk of at most 64 samples is raised into a 256-sample scratch, a
 * per-sample kernel runs on the raised samples, and the result is brought back down into the
 * chunk. runInChunks feeds a whole signal through that path in chunks of varying sizes, so every
 * test that uses it also checks that state carries across chunk boundaries. Separate tests cover
 * DC level, pass-band gain, channel independence, reset, channels added later, out-of-range
 * channel numbers and alias suppression for a hard clipper. The last test covers the lane
 * interface, which processes two channels per sample and writes its state back with store().
 */
#include "dsp/Downsampler4x.h"
#include "dsp/Upsampler4x.h"

#include "ToneMeasurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace scorchwire {
namespace {

// The engine's use: chunks of at most 64 samples, up into a scratch of 256, a kernel, and down.
class OversampledChannelRunner {
public:
    // Both converters get the same channel count before any process() call names a channel.
    explicit OversampledChannelRunner(int channelCount = 2)
    {
        up.setChannels(channelCount);
        down.setChannels(channelCount);
    }

    template <class Kernel>
    void run(int channel, float* buffer, int n, Kernel&& kernel)
    {
        // The upsampler writes kKernelOversampling × n samples into scratch, the kernel maps each
        // one, and the downsampler reads them back into the same n samples of buffer.
        up.process(channel, scratch, buffer, n);
        for (int i = 0; i < kKernelOversampling * n; ++i)
            scratch[i] = kernel(scratch[i]);
        down.process(channel, buffer, scratch, n);
    }

    Upsampler4x up;
    Downsampler4x down;
    // Sized for the largest chunk: 64 input samples raise to 256.
    float scratch[kOversamplingScratchSize] = {};
};

float identity(float x)
{
    return x;
}

// Processes a whole signal in chunks whose sizes cycle through a list (each at most 64).
template <class Kernel>
std::vector<float> runInChunks(OversampledChannelRunner& runner, int channel, std::vector<float> signal, Kernel&& kernel)
{
    // The sizes sum to 189 and include 1 and 3, so chunk boundaries fall at many positions. The
    // last chunk is cut to whatever remains.
    static const int kChunkSizes[] = {64, 17, 1, 64, 40, 3};
    std::size_t position = 0;
    for (int k = 0; position < signal.size(); ++k) {
        const int size = std::min<int>(kChunkSizes[k % 6], static_cast<int>(signal.size() - position));
        runner.run(channel, signal.data() + position, size, kernel);
        position += static_cast<std::size_t>(size);
    }
    // signal is taken by value and returned processed, so the caller's vector is left unchanged.
    return signal;
}

std::vector<float> testSignal(double seed, int length)
{
    std::vector<float> signal(static_cast<std::size_t>(length));
    for (int n = 0; n < length; ++n)
        signal[static_cast<std::size_t>(n)] = static_cast<float>(0.6 * std::sin(seed * n) + 0.3 * std::sin(2.7 * seed * n + 1.0));
    return signal;
}

TEST(Oversampling4x, DcThroughUpAndDownConvergesToTheSameLevel)
{
    OversampledChannelRunner runner;
    // 3000 samples of 0.7. After sample 2000, the start-up of the filters must have died away to
    // within 1e-5.
    const std::vector<float> output = runInChunks(runner, 0, std::vector<float>(3000, 0.7f), identity);
    for (std::size_t n = 2000; n < output.size(); ++n)
        EXPECT_NEAR(output[n], 0.7f, 1e-5f) << n;

    Upsampler4x up;
    up.setChannels(1);
    std::vector<float> raised(4 * 64);
    const std::vector<float> dc(64, -0.25f);
    // raised is overwritten on each of the forty chunks, so only the last chunk's 256 samples are
    // checked, each within 1e-6 of -0.25.
    for (int chunk = 0; chunk < 40; ++chunk)
        up.process(0, raised.data(), dc.data(), 64);
    for (float sample : raised)
        EXPECT_NEAR(sample, -0.25f, 1e-6f);
}

TEST(Oversampling4x, PassBandToneComesBackAtFullLevel)
{
    // Three tones at 48 kHz, the highest near the top of the pass band. Channel 1 is used, so a
    // non-zero index is exercised.
    for (double frequency : {100.0, 5000.0, 18000.0}) {
        OversampledChannelRunner runner;
        const std::vector<float> output = runInChunks(runner, 1, test::sine(frequency, 48000.0, 12000, 0.5), identity);
        // The first 4000 samples are dropped so that start-up does not bias the measured amplitude
        // of 0.5.
        const std::vector<float> settled(output.begin() + 4000, output.end());
        EXPECT_NEAR(std::abs(test::toneComponent(settled, frequency, 48000.0)), 0.5, 5e-4) << frequency;
    }
}

TEST(Oversampling4x, ChannelsInAnyInterleavingMatchChannelsAlone)
{
    const std::vector<float> left = testSignal(0.05, 1500);
    const std::vector<float> right = testSignal(0.31, 1500);
    // A saturating kernel, so non-linear processing between the converters is covered too.
    auto kernel = [](float x) { return std::tanh(4.0f * x); };

    OversampledChannelRunner aloneLeft;
    OversampledChannelRunner aloneRight;
    const std::vector<float> expectedLeft = runInChunks(aloneLeft, 0, left, kernel);
    const std::vector<float> expectedRight = runInChunks(aloneRight, 1, right, kernel);

    OversampledChannelRunner shared;
    std::vector<float> sharedLeft = left;
    std::vector<float> sharedRight = right;
    std::size_t leftPosition = 0;
    std::size_t rightPosition = 0;
    // Uneven interleaving: channel 1 sometimes runs twice in a row, channel 0 in other chunk sizes.
    for (int k = 0; leftPosition < left.size() || rightPosition < right.size(); ++k) {
        if (leftPosition < left.size() && k % 3 != 1) {
            const int size = std::min<int>(k % 2 == 0 ? 64 : 9, static_cast<int>(left.size() - leftPosition));
            shared.run(0, sharedLeft.data() + leftPosition, size, kernel);
            leftPosition += static_cast<std::size_t>(size);
        }
        if (rightPosition < right.size()) {
            const int size = std::min<int>(k % 4 == 0 ? 5 : 33, static_cast<int>(right.size() - rightPosition));
            shared.run(1, sharedRight.data() + rightPosition, size, kernel);
            rightPosition += static_cast<std::size_t>(size);
        }
    }
    EXPECT_EQ(sharedLeft, expectedLeft);
    EXPECT_EQ(sharedRight, expectedRight);
}

TEST(Oversampling4x, ResetMatchesAFreshPair)
{
    const std::vector<float> signal = testSignal(0.2, 700);
    auto kernel = [](float x) { return x * x * x; };
    OversampledChannelRunner used;
    // The returned vectors are dropped; these runs only leave state in both channels for reset()
    // to clear.
    runInChunks(used, 0, testSignal(0.7, 300), kernel);
    runInChunks(used, 1, testSignal(0.9, 300), kernel);
    used.up.reset();
    used.down.reset();
    OversampledChannelRunner fresh;
    // Both channels must match a fresh pair bit for bit after reset() on both converters.
    EXPECT_EQ(runInChunks(used, 0, signal, kernel), runInChunks(fresh, 0, signal, kernel));
    EXPECT_EQ(runInChunks(used, 1, signal, kernel), runInChunks(fresh, 1, signal, kernel));
}

TEST(Oversampling4x, ChannelsAddedLaterAreDesignedLikeTheFirst)
{
    const std::vector<float> signal = testSignal(0.4, 500);
    OversampledChannelRunner grown(1);
    // Grows the runner from one to three channels. Channel 2 must then behave exactly like the
    // only channel of a runner built with one.
    grown.up.setChannels(3);
    grown.down.setChannels(3);
    OversampledChannelRunner reference(1);
    EXPECT_EQ(runInChunks(grown, 2, signal, identity), runInChunks(reference, 0, signal, identity));
}

TEST(Oversampling4x, UnknownChannelWritesNothing)
{
    Upsampler4x up;
    Downsampler4x down;
    up.setChannels(2);
    down.setChannels(2);
    std::vector<float> in(4 * 8, 1.0f);
    std::vector<float> out(4 * 8, -9.0f);
    // Channel 2 is one past the last of two channels, and -1 and 5 are also out of range. None of
    // these calls may write to out.
    up.process(2, out.data(), in.data(), 8);
    up.process(-1, out.data(), in.data(), 8);
    down.process(5, out.data(), in.data(), 8);
    EXPECT_EQ(out, std::vector<float>(4 * 8, -9.0f));
}

// Energy at the 1 kHz bins that are not harmonics of a 7 kHz tone at 48 kHz, relative to the
// tone: everything a clipper folds back below the base Nyquist frequency lands there.
double aliasedEnergyDb(const std::vector<float>& output)
{
    constexpr double kRate = 48000.0;
    const double fundamental = std::norm(test::toneComponent(output, 7000.0, kRate));
    double aliased = 0.0;
    // Sums bins from 1 to 23 kHz. Aliases land on these bins: for example, the fifth harmonic at
    // 35 kHz folds to 48 - 35 = 13 kHz. 14 kHz has an even quotient (2) and is summed.
    for (int kilohertz = 1; kilohertz <= 23; ++kilohertz) {
        if (kilohertz % 7 == 0 && (kilohertz / 7) % 2 == 1)
            continue; // 7 and 21 kHz are the clipper's own odd harmonics
        aliased += std::norm(test::toneComponent(output, 1000.0 * kilohertz, kRate));
    }
    // The ratio of summed squared magnitudes to the tone's, in decibels; more negative means less
    // aliasing.
    return 10.0 * std::log10(aliased / fundamental);
}

TEST(Oversampling4x, HardClipperAliasesFarLessWhenOversampled)
{
    auto clipper = [](float x) { return std::clamp(3.0f * x, -1.0f, 1.0f); };
    // 2000 settling samples plus 9600 measured ones. 9600 samples at 48 kHz last 0.2 s, a whole
    // number of cycles (200 per kHz) for every 1 kHz multiple.
    const std::vector<float> tone = test::sine(7000.0, 48000.0, 2000 + 9600);

    std::vector<float> direct = tone;
    for (float& sample : direct)
        sample = clipper(sample);
    OversampledChannelRunner runner;
    const std::vector<float> oversampled = runInChunks(runner, 0, tone, clipper);

    const double directDb = aliasedEnergyDb(std::vector<float>(direct.begin() + 2000, direct.end()));
    const double oversampledDb = aliasedEnergyDb(std::vector<float>(oversampled.begin() + 2000, oversampled.end()));
    std::cout << "aliased energy relative to the 7 kHz tone: direct " << directDb << " dB, 4x oversampled "
              << oversampledDb << " dB\n";
    // Oversampling must cut aliased energy by more than 20 dB; the printed figures show the
    // margin.
    EXPECT_LT(oversampledDb, directDb - 20.0);
}

// Both channels side by side in lanes give exactly what each channel's converters give alone, and
// leave the same memories behind.
TEST(Oversampling4x, LanesOfTwoChannelsMatchEachChannelAlone)
{
    Upsampler4x upAlone, upLanes;
    Downsampler4x downAlone, downLanes;
    // Both converter types share the OversamplingChannels base, so one loop sets two channels on
    // all four.
    for (OversamplingChannels* c : std::initializer_list<OversamplingChannels*>{&upAlone, &upLanes, &downAlone, &downLanes})
        c->setChannels(2);
    const std::vector<float> left = test::sine(3100.0, 48000.0, 500, 0.8);
    const std::vector<float> right = test::sine(700.0, 48000.0, 500, 0.5);
    std::vector<float> upLeft(4 * left.size()), upRight(4 * left.size()), outLeft(left.size()), outRight(left.size());
    upAlone.process(0, upLeft.data(), left.data(), static_cast<int>(left.size()));
    upAlone.process(1, upRight.data(), right.data(), static_cast<int>(left.size()));
    downAlone.process(0, outLeft.data(), upLeft.data(), static_cast<int>(left.size()));
    downAlone.process(1, outRight.data(), upRight.data(), static_cast<int>(left.size()));

    // Lanes starting at channel 0, so lane 0 maps to channel 0 and lane 1 to channel 1, as the
    // comparisons below check.
    OversamplingLanes<2> up(upLanes, 0);
    OversamplingLanes<2> down(downLanes, 0);
    for (std::size_t i = 0; i < left.size(); ++i) {
        FloatLanes values[kKernelOversampling];
        // One input sample per lane becomes kKernelOversampling raised samples per lane. These
        // must equal samples 4i to 4i+3 from the per-channel path.
        up.upsample(FloatLanes{left[i], right[i], 0.0f, 0.0f}, values);
        for (int j = 0; j < kKernelOversampling; ++j) {
            ASSERT_EQ(values[j][0], upLeft[4 * i + j]) << i;
            ASSERT_EQ(values[j][1], upRight[4 * i + j]) << i;
        }
        const FloatLanes y = down.downsample(values);
        ASSERT_EQ(y[0], outLeft[i]) << i;
        ASSERT_EQ(y[1], outRight[i]) << i;
    }
    // store() must leave each channel's memory as the per-channel runs left it. One more sample
    // through upsampler channel 1 and downsampler channel 0 must therefore give the same result on
    // both sides.
    up.store();
    down.store();
    float a[4], b[4];
    const float x = 0.3f;
    upAlone.process(1, a, &x, 1);
    upLanes.process(1, b, &x, 1);
    EXPECT_TRUE(std::equal(a, a + 4, b));
    float c = 0.0f, d = 0.0f;
    downAlone.process(0, &c, a, 1);
    downLanes.process(0, &d, a, 1);
    EXPECT_EQ(c, d);
}

} // namespace
} // namespace scorchwire
