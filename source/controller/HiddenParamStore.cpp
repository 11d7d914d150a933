/*
 * Bounds-checked get and set over the controller's fixed array of hidden values.
 */
#include "controller/HiddenParamStore.h"

namespace scorchwire {

double HiddenParamStore::get(int32_t index) const
{
    return index >= 0 && index < kCount ? values[index] : 0.0;
}

bool HiddenParamStore::set(int32_t index, double value)
{
    // The range test is negated so that NaN, which fails every comparison, is refused.
    if (index < 0 || index >= kCount || !(value >= 0.0 && value <= 1.0))
        return false;
    values[index] = value;
    return true;
}

} // namespace scorchwire
