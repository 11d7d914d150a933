/*
 * Tests PolyphaseFirResampler, which upsamples by kFactor with interpolate() and brings the signal
 * back down with decimate(), both using one windowed-sinc prototype of kTapCount taps. Frequency
 * checks evaluate the prototype's response directly, and time-domain checks compare resampled DC
 * and sines against their expected values once the filter delay is allowed for. The last two tests
 * check that filter history carries across split calls exactly and that clear() returns the object
 * to its freshly built state.
 */
#include "dsp/PolyphaseFirResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace scorchwire {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kFactor = PolyphaseFirResampler::kFactor;

// Prototype gain at a frequency given as a fraction of the base (not oversampled) sample rate.
double prototypeGain(const PolyphaseFirResampler& resampler, double fractionOfBaseRate)
{
    // The prototype runs at the oversampled rate, so a fraction of the base rate is divided by
    // kFactor to get radians per oversampled tap.
    const double omega = 2.0 * kPi * fractionOfBaseRate / kFactor;
    std::complex<double> sum = 0.0;
    for (int i = 0; i < PolyphaseFirResampler::kTapCount; ++i)
        sum += static_cast<double>(resampler.prototype()[i]) * std::polar(1.0, -omega * i);
    return std::abs(sum);
}

std::vector<float> noise(int length, unsigned seed)
{
    std::vector<float> signal(static_cast<size_t>(length));
    for (float& sample : signal) {
        seed = seed * 1664525u + 1013904223u;
        // seed >> 8 is 0 to 2^24 - 1; subtracting 2^23 and dividing by 2^23 maps it onto [-1, 1).
        sample = static_cast<float>(static_cast<int>(seed >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
    }
    return signal;
}

TEST(PolyphaseFirResampler, PrototypeSumsToUnity)
{
    const PolyphaseFirResampler resampler;
    double sum = 0.0;
    // The sum of the taps is the prototype's DC gain, which must be one for levels to survive
    // filtering.
    for (float tap : resampler.prototype())
        sum += tap;
    EXPECT_NEAR(sum, 1.0, 1e-6);
}

TEST(PolyphaseFirResampler, PrototypeCutsOffAtAQuarterOfTheBaseRate)
{
    const PolyphaseFirResampler resampler;
    EXPECT_NEAR(prototypeGain(resampler, 0.0), 1.0, 1e-6);
    EXPECT_NEAR(prototypeGain(resampler, 0.02), 1.0, 0.01);
    // A windowed sinc is 6 dB down at its cut-off.
    EXPECT_NEAR(prototypeGain(resampler, 0.25), 0.5, 0.01);
    // Images and aliases from the base Nyquist frequency up are at least 55 dB down.
    for (double f = 0.5; f <= kFactor / 2.0; f += 0.01)
        EXPECT_LT(prototypeGain(resampler, f), std::pow(10.0, -55.0 / 20.0)) << "at " << f << " of the base rate";
}

TEST(PolyphaseFirResampler, EveryInterpolatorPhasePassesDc)
{
    PolyphaseFirResampler resampler;
    const std::vector<float> dc(16, 0.25f);
    std::vector<float> up(kFactor * dc.size());
    // The gain argument of 2 scales the 0.25 input, so each settled oversampled value should read
    // 0.5.
    resampler.interpolate(dc.data(), 2.0f, up.data(), static_cast<int>(dc.size()));
    // Once the eight-tap branches are full, each phase gives the scaled input back.
    for (size_t t = kFactor * kFactor; t < up.size(); ++t)
        EXPECT_NEAR(up[t], 0.5f, 1e-4) << "oversampled value " << t;
}

// Each filter delays a slow signal by the sinc's centre, 32 oversampled samples.
constexpr double kFilterDelay = 32.0;

TEST(PolyphaseFirResampler, InterpolatedSineFollowsTheOversampledTimeline)
{
    PolyphaseFirResampler resampler;
    constexpr int length = 256;
    constexpr double frequency = 0.01; // of the base rate
    std::vector<float> in(length);
    for (int i = 0; i < length; ++i)
        in[i] = static_cast<float>(std::sin(2.0 * kPi * frequency * i));
    std::vector<float> up(kFactor * length);
    resampler.interpolate(in.data(), 1.0f, up.data(), length);
    // The first 16 input samples (kFactor * 16 outputs) are skipped as the start-up transient.
    for (int t = kFactor * 16; t < kFactor * length; ++t) {
        // Oversampled index t is shifted back by the filter delay and divided by kFactor to become
        // base-rate time, where the source sine is defined.
        const double expected = std::sin(2.0 * kPi * frequency * (t - kFilterDelay) / kFactor);
        EXPECT_NEAR(up[t], expected, 1e-3) << "oversampled value " << t;
    }
}

TEST(PolyphaseFirResampler, RoundTripKeepsDcAndSlowSignals)
{
    PolyphaseFirResampler resampler;
    constexpr int length = 256;
    constexpr double frequency = 0.005; // of the base rate
    std::vector<float> in(length);
    for (int i = 0; i < length; ++i)
        in[i] = static_cast<float>(0.5 + 0.3 * std::sin(2.0 * kPi * frequency * i));
    std::vector<float> up(kFactor * length);
    std::vector<float> out(length);
    resampler.interpolate(in.data(), 1.0f, up.data(), length);
    resampler.decimate(up.data(), out.data(), length);
    // Interpolation and decimation each add 32 oversampled samples of delay, so the round trip
    // lags by 64 / kFactor base samples.
    const double delay = 2.0 * kFilterDelay / kFactor;
    for (int i = 16; i < length; ++i) {
        const double expected = 0.5 + 0.3 * std::sin(2.0 * kPi * frequency * (i - delay));
        EXPECT_NEAR(out[i], expected, 1e-3) << "sample " << i;
    }
}

TEST(PolyphaseFirResampler, SplitCallsMatchOneCall)
{
    const std::vector<float> in = noise(300, 7);
    PolyphaseFirResampler whole;
    std::vector<float> upWhole(kFactor * in.size());
    std::vector<float> outWhole(in.size());
    whole.interpolate(in.data(), 0.8f, upWhole.data(), static_cast<int>(in.size()));
    whole.decimate(upWhole.data(), outWhole.data(), static_cast<int>(in.size()));

    PolyphaseFirResampler split;
    std::vector<float> upSplit(upWhole.size());
    std::vector<float> outSplit(outWhole.size());
    int start = 0;
    // The lengths add up to the 300 input samples; odd sizes such as 1 and 7 make the filter
    // history cross block boundaries at awkward points.
    for (int length : { 1, 7, 64, 100, 128 }) {
        split.interpolate(in.data() + start, 0.8f, upSplit.data() + kFactor * start, length);
        split.decimate(upSplit.data() + kFactor * start, outSplit.data() + start, length);
        start += length;
    }
    ASSERT_EQ(start, static_cast<int>(in.size()));
    // Exact equality is required: splitting must change nothing, not even rounding.
    EXPECT_EQ(upSplit, upWhole);
    EXPECT_EQ(outSplit, outWhole);
}

TEST(PolyphaseFirResampler, ClearForgetsTheHistory)
{
    const std::vector<float> in = noise(40, 3);
    PolyphaseFirResampler used;
    std::vector<float> up(kFactor * in.size());
    std::vector<float> out(in.size());
    used.interpolate(in.data(), 1.0f, up.data(), static_cast<int>(in.size()));
    used.decimate(up.data(), out.data(), static_cast<int>(in.size()));
    // After clear(), the same input must give bit-identical results to a newly built resampler, so
    // no history or phase survives.
    used.clear();

    PolyphaseFirResampler fresh;
    std::vector<float> upFresh(up.size());
    std::vector<float> outFresh(out.size());
    fresh.interpolate(in.data(), 1.0f, upFresh.data(), static_cast<int>(in.size()));
    fresh.decimate(upFresh.data(), outFresh.data(), static_cast<int>(in.size()));
    used.interpolate(in.data(), 1.0f, up.data(), static_cast<int>(in.size()));
    used.decimate(up.data(), out.data(), static_cast<int>(in.size()));
    EXPECT_EQ(up, upFresh);
    EXPECT_EQ(out, outFresh);
}

} // namespace
} // namespace scorchwire
