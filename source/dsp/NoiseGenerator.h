#pragma once

#include <cstdint>

namespace scorchwire {

// The C library's default random sequence (glibc rand() after srand(1): the additive feedback
// generator r[i] = r[i-3] + r[i-31]), held per instance. Unlike rand() it takes no lock on the
// audio thread and its sequence cannot be disturbed by anyone else's srand(), so the output of a
// block is reproducible.
class NoiseGenerator {
public:
    NoiseGenerator();

    // The next value in [0, 2^31 - 1].
    int32_t next()
    {
        const uint32_t value = ring[(index + kRingSize - 31) % kRingSize]
                             + ring[(index + kRingSize - 3) % kRingSize];
        ring[index] = value;
        index = (index + 1) % kRingSize;
        return static_cast<int32_t>(value >> 1);
    }

private:
    static constexpr int kRingSize = 34;
    uint32_t ring[kRingSize];
    int index = 0;
};

} // namespace scorchwire
