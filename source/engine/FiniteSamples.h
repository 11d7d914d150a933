#pragma once

#include <cmath>
#include <cstdint>

namespace scorchwire {

// Replaces every non-finite sample by silence. Where a block's output feeds a recursive filter,
// one infinity would otherwise poison its memories for good.
inline void replaceNonFinite(float* samples, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        samples[i] = std::isfinite(samples[i]) ? samples[i] : 0.0f;
}

} // namespace scorchwire
