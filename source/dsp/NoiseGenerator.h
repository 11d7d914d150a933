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
        const uint32_t value = ring[longLag] + ring[shortLag];
        ring[index] = value;
        // Wrapped by comparison rather than by a remainder: this runs for every filtered sample.
        index = advance(index);
        longLag = advance(longLag);
        shortLag = advance(shortLag);
        return static_cast<int32_t>(value >> 1);
    }

private:
    static constexpr int kRingSize = 34;
    static constexpr int kLongLag = 31;
    static constexpr int kShortLag = 3;

    static int advance(int position) { return position + 1 == kRingSize ? 0 : position + 1; }

    uint32_t ring[kRingSize];
    int index = 0;                        // where the next value goes
    int longLag = kRingSize - kLongLag;   // index - 31, wrapped
    int shortLag = kRingSize - kShortLag; // index - 3, wrapped
};

} // namespace scorchwire
