#include "dsp/CurveTable.h"

namespace scorchwire {

double CurveTable::lookup(double x) const
{
    const double position = static_cast<double>(scale) * (x - static_cast<double>(x0));
    // Negated test so that NaN also lands on the first sample.
    if (!(position >= 0.0))
        return data[0];
    const std::int32_t last = count - 1;
    if (position >= static_cast<double>(last))
        return data[last];
    const std::int32_t k = static_cast<std::int32_t>(position);
    return data[k] + (data[k + 1] - data[k]) * (position - k);
}

} // namespace scorchwire
