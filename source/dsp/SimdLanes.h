#pragma once

#include <cstdint>

namespace scorchwire {

// Vector types for running a block on two channels (or two paths, or four bands) side by side:
// SSE registers on x86. Lane 0 carries the left channel (or path 0, or the lowest band).
// Element-wise operations round exactly like their scalar forms, so a block run in lanes gives
// the same results as run alone, whether or not the target has vector units.
typedef float FloatLanes __attribute__((vector_size(16))); // four floats, two of them used
typedef double DoublePair __attribute__((vector_size(16))); // two doubles
typedef std::int64_t DoublePairBits __attribute__((vector_size(16)));
typedef double DoubleQuad __attribute__((vector_size(32)));      // four doubles
typedef float FloatQuad __attribute__((vector_size(16)));        // four floats, all used
typedef std::uint32_t BitsQuad __attribute__((vector_size(16))); // the bits of a FloatQuad

// |v| per lane, as std::fabs: clears the sign bit.
inline DoublePair magnitude(DoublePair v)
{
    constexpr std::int64_t kMagnitudeBits = 0x7fffffffffffffffLL;
    return reinterpret_cast<DoublePair>(reinterpret_cast<DoublePairBits>(v) & kMagnitudeBits);
}

} // namespace scorchwire
