#pragma once

#include <cstdint>

namespace scorchwire {

// The entry a selector parameter ("filtertype", "Disto Select") picks: the normalised value times
// the number of steps, to the nearest integer with halves away from zero. The sum is taken in
// single precision, where x.5 + 0.49999997 rounds up to the next integer. Values far outside the
// range (and NaN) give -1, which selects nothing. steps is a power of two for every selector, so
// the product is exact.
constexpr int32_t selectorIndex(float normalised, int32_t steps)
{
    const float f = normalised * static_cast<float>(steps);
    if (!(f > -1e6f && f < 1e6f))
        return -1;
    return static_cast<int32_t>(f + (f < 0.0f ? -0.49999997f : 0.49999997f));
}

// The same, held to the entries 0 ... steps, for what must always show an entry (the editor).
constexpr int32_t clampedSelectorIndex(float normalised, int32_t steps)
{
    const int32_t index = selectorIndex(normalised, steps);
    return index < 0 ? (normalised > 0.0f ? steps : 0) : (index > steps ? steps : index);
}

} // namespace scorchwire
