/*
 * Checks that NoiseGenerator::next() reproduces the C library's rand() sequence as seeded with 1,
 * and that each new instance starts that same sequence no matter what srand calls come before it.
 */
#include "dsp/NoiseGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(NoiseGenerator, FollowsTheCLibrarySequenceOfSeedOne)
{
    std::srand(1);
    scorchwire::NoiseGenerator noise;
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(noise.next(), std::rand()) << "value " << i;
}

TEST(NoiseGenerator, EveryInstanceStartsTheSameSequenceWhateverElseSeeds)
{
    scorchwire::NoiseGenerator first;
    std::srand(12345);
    std::rand();
    scorchwire::NoiseGenerator second;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(first.next(), second.next());
}
