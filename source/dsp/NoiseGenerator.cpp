#include "dsp/NoiseGenerator.h"

namespace scorchwire {

NoiseGenerator::NoiseGenerator()
{
    // The seed table of srand(1): a Lehmer sequence, then the first 310 outputs discarded.
    int32_t seedTable[31];
    seedTable[0] = 1;
    for (int i = 1; i < 31; ++i) {
        const int64_t word = (16807LL * seedTable[i - 1]) % 2147483647LL;
        seedTable[i] = static_cast<int32_t>(word < 0 ? word + 2147483647LL : word);
    }
    for (int i = 0; i < 31; ++i)
        ring[i] = static_cast<uint32_t>(seedTable[i]);
    for (int i = 31; i < kRingSize; ++i)
        ring[i] = ring[i - 31];
    index = kRingSize % kRingSize;
    for (int i = 0; i < 310; ++i)
        next();
}

} // namespace scorchwire
