#pragma once

#include <cstdint>

namespace scorchwire {

// Vector types for running a block on two channels (or two paths) side by side: SSE registers on
// x86. Lane 0 carries the left channel (or path 0). Element-wise operations round exactly like
// their scalar forms, so a block run in lanes gives the same results as run alone.
typedef float FloatLanes __attribute__((vector_size(16))); // four floats, two of them used
typedef double DoublePair __attribute__((vector_size(16))); // two doubles
typedef std::int64_t DoublePairBits __attribute__((vector_size(16)));

// |v| per lane, as std::fabs: clears the sign bit.
inline DoublePair magnitude(DoublePair v)
{
    constexpr std::int64_t kMagnitudeBits = 0x7fffffffffffffffLL;
    return reinterpret_cast<DoublePair>(reinterpret_cast<DoublePairBits>(v) & kMagnitudeBits);
}

} // namespace scorchwire
