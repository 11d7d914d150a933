#pragma once

#include <cstdint>

namespace scorchwire {

// A sampled transfer curve on a uniform grid, read with linear interpolation.
struct CurveTable {
    float x0;    // input value of data[0]
    float aux;   // kept with the curve's header; the lookup does not read it
    float scale; // samples per input unit
    std::int32_t count;
    const float* data;

    // Inputs outside the grid clamp to the first or last sample; NaN reads data[0]. Inline: the
    // circuit models read a curve several times per sample.
    double lookup(double x) const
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
};

} // namespace scorchwire
