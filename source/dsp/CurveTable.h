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

    // Inputs outside the grid clamp to the first or last sample; NaN reads data[0].
    double lookup(double x) const;
};

} // namespace scorchwire
