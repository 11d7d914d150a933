// The signal chain is built for several instruction sets; every one must give exactly the samples of
// the others, and the chain must run the one it is asked for only where the processor has it.

#include "engine/DistortionEngine.h"
#include "engine/InstructionSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace scorchwire;

namespace {

constexpr double kRate = 48000.0;
// Odd block lengths, a one-sample block and blocks longer than a kernel's chunk: the chain's
// pipeline fills and drains at every block's edges.
constexpr int32_t kBlocks[] = {1, 37, 300, 64, 2, 511};

// A sweep into loud noise bursts, then silence, different on the right.
std::vector<float> testSignal(int channel)
{
    std::vector<float> samples(4800, 0.0f);
    uint32_t noise = 99u + 7u * static_cast<uint32_t>(channel);
    double phase = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i < 2400) {
            phase += 2.0 * M_PI * (50.0 + 4.0 * static_cast<double>(i)) / kRate;
            samples[i] = static_cast<float>(0.8 * std::sin(phase + channel));
        } else if (i < 3600) {
            noise = noise * 1664525u + 1013904223u;
            samples[i] = 1.5f * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
        }
    }
    return samples;
}

std::vector<float> render(InstructionSet set, float algorithm, float filterType, int channels)
{
    auto engine = std::make_unique<DistortionEngine>();
    engine->prepare(512, kRate);
    engine->useInstructionSet(set);
    engine->setChannelCounts(channels, channels);
    engine->setParameter(kDistoSelect, algorithm);
    engine->setParameter(kFilterType, filterType);
    engine->setParameter(kDistoParam1, 0.8);
    engine->setParameter(kResonance, 0.7);
    engine->setParameter(kEnvelope, 0.5);
    engine->setParameter(kPunch, 0.6);
    engine->setParameter(kAbsorption, 0.4);
    const std::vector<float> left = testSignal(0);
    const std::vector<float> right = testSignal(1);
    std::vector<float> outL(left.size()), outR(left.size());
    for (size_t pos = 0, b = 0; pos < left.size(); ++b) {
        const int32_t n = std::min<int32_t>(kBlocks[b % std::size(kBlocks)], static_cast<int32_t>(left.size() - pos));
        const float* in[2] = {left.data() + pos, right.data() + pos};
        float* out[2] = {outL.data() + pos, outR.data() + pos};
        engine->processBlock(in, out, n);
        pos += static_cast<size_t>(n);
    }
    if (channels == 2)
        outL.insert(outL.end(), outR.begin(), outR.end());
    return outL;
}

} // namespace

TEST(InstructionSets, EverySetGivesTheSameSamples)
{
    if (!processorSupports(InstructionSet::avx2))
        GTEST_SKIP() << "this processor has only SSE2";
    // Every algorithm, an out-of-range selector value (no algorithm), each filter type, mono and stereo.
    for (const float algorithm : {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f, -1.0f})
        for (const float filterType : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            for (const int channels : {1, 2})
                ASSERT_EQ(render(InstructionSet::sse2, algorithm, filterType, channels),
                          render(InstructionSet::avx2, algorithm, filterType, channels))
                    << "algorithm " << algorithm << ", filter type " << filterType << ", " << channels << " channel(s)";
}

TEST(InstructionSets, TheEnvironmentChoosesOnlyASetTheProcessorHas)
{
    const char* saved = std::getenv("SCORCHWIRE_INSTRUCTION_SET");
    const std::string restore = saved ? saved : "";
    const InstructionSet widest = processorSupports(InstructionSet::avx2) ? InstructionSet::avx2 : InstructionSet::sse2;

    unsetenv("SCORCHWIRE_INSTRUCTION_SET");
    EXPECT_EQ(chosenInstructionSet(), widest);
    setenv("SCORCHWIRE_INSTRUCTION_SET", "sse2", 1);
    EXPECT_EQ(chosenInstructionSet(), InstructionSet::sse2);
    setenv("SCORCHWIRE_INSTRUCTION_SET", "avx2", 1);
    EXPECT_EQ(chosenInstructionSet(), widest);
    setenv("SCORCHWIRE_INSTRUCTION_SET", "something else", 1);
    EXPECT_EQ(chosenInstructionSet(), widest);

    auto engine = std::make_unique<DistortionEngine>();
    setenv("SCORCHWIRE_INSTRUCTION_SET", "sse2", 1);
    engine->prepare(512, kRate);
    EXPECT_EQ(engine->instructionSet(), InstructionSet::sse2);
    engine->useInstructionSet(InstructionSet::avx2);
    EXPECT_EQ(engine->instructionSet(), widest);

    if (saved)
        setenv("SCORCHWIRE_INSTRUCTION_SET", restore.c_str(), 1);
    else
        unsetenv("SCORCHWIRE_INSTRUCTION_SET");
}
