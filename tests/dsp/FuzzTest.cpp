/*
 * Tests the Fuzz processor over a buffer split into 64-sample calls. The tests check that the
 * output decays to silence after a tone, that reset leaves the same state whether called once or
 * twice and clears all history but keeps parameter settings, and that raising either parameter
 * raises the settled output while it stays finite and below 1.
 */
#include "dsp/Fuzz.h"

#include "ToneMeasurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using scorchwire::Fuzz;

namespace {

// The last call is shorter when the buffer size is not a multiple of 64.
void run(Fuzz& fuzz, std::vector<float>& buffer)
{
    for (int start = 0; start < static_cast<int>(buffer.size()); start += 64)
        fuzz.process(buffer.data() + start, std::min(64, static_cast<int>(buffer.size()) - start));
}

// Largest magnitude over the half-open range from to to.
float peak(const std::vector<float>& v, int from, int to)
{
    float p = 0.0f;
    for (int i = from; i < to; ++i)
        p = std::max(p, std::fabs(v[i]));
    return p;
}

TEST(Fuzz, SilenceAfterAToneSettlesToZero)
{
    Fuzz fuzz;
    fuzz.setParam1(1.0f);
    fuzz.reset();
    std::vector<float> buffer = scorchwire::test::sine(220.0, 44100.0, 44100, 0.8f);
    // One second of tone followed by two seconds of silence. Only the last 4410 samples (0.1 s)
    // must be below 1e-6.
    buffer.resize(44100 * 3, 0.0f);
    run(fuzz, buffer);
    EXPECT_GT(peak(buffer, 0, 44100), 0.1f);
    EXPECT_LT(peak(buffer, 44100 * 3 - 4410, 44100 * 3), 1e-6f);
}

TEST(Fuzz, ResetTwiceEqualsResetOnce)
{
    Fuzz once;
    Fuzz twice;
    for (Fuzz* fuzz : {&once, &twice}) {
        fuzz->setParam1(0.7f);
        fuzz->setParam2(0.3f);
        std::vector<float> history = scorchwire::test::sine(220.0, 44100.0, 3000, 0.9f);
        run(*fuzz, history);
    }
    once.reset();
    twice.reset();
    // A second reset in a row must change nothing, so both processors produce identical output
    // afterwards.
    twice.reset();
    std::vector<float> a = scorchwire::test::sine(220.0, 44100.0, 2000, 0.5f);
    std::vector<float> b = a;
    run(once, a);
    run(twice, b);
    EXPECT_EQ(a, b);
}

TEST(Fuzz, ResetClearsEveryStateButKeepsTheControls)
{
    Fuzz used;
    Fuzz fresh;
    for (Fuzz* fuzz : {&used, &fresh}) {
        fuzz->setParam1(0.4f);
        fuzz->setParam2(0.8f);
    }
    std::vector<float> history = scorchwire::test::sine(220.0, 44100.0, 5000, 1.0f);
    // Only the used processor gets this history. After reset it must behave exactly like a fresh
    // one with the same settings.
    run(used, history);
    used.reset();
    fresh.reset();
    std::vector<float> a = scorchwire::test::sine(220.0, 44100.0, 2000, 0.5f);
    std::vector<float> b = a;
    run(used, a);
    run(fresh, b);
    EXPECT_EQ(a, b);
}

float settledPeak(float drive, float gain)
{
    Fuzz fuzz;
    fuzz.setParam1(drive);
    fuzz.setParam2(gain);
    fuzz.reset();
    std::vector<float> buffer = scorchwire::test::sine(220.0, 44100.0, 44100, 0.5f);
    run(fuzz, buffer);
    for (float y : buffer)
        EXPECT_TRUE(std::isfinite(y));
    // Uses the second half of the one-second tone, after the start-up transient.
    return peak(buffer, 22050, 44100);
}

TEST(Fuzz, DriveAndGainBothRaiseTheOutput)
{
    // Each pair changes one parameter while keeping the other fixed, so both controls are shown to
    // raise the peak on their own.
    EXPECT_LT(settledPeak(0.0f, 1.0f), settledPeak(0.5f, 1.0f));
    EXPECT_LT(settledPeak(0.5f, 1.0f), settledPeak(1.0f, 1.0f));
    EXPECT_LT(settledPeak(1.0f, 0.0f), settledPeak(1.0f, 0.5f));
    EXPECT_LT(settledPeak(1.0f, 0.5f), settledPeak(1.0f, 1.0f));
    // Even at both settings maximal, the peak stays below 1.0.
    EXPECT_LT(settledPeak(1.0f, 1.0f), 1.0f);
}

} // namespace
