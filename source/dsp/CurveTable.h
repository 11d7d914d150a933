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
    double lookup(double x) const;
};

// A curve with its grid held in double precision, as the lookup uses it, for a caller that reads the
// curve many times in a run of samples: the same results as CurveTable::lookup.
struct CurveReader {
    explicit CurveReader(const CurveTable& table)
        : x0(table.x0), scale(table.scale), lastPosition(table.count - 1), last(table.count - 1), data(table.data)
    {
    }

    double lookup(double x) const
    {
        const double position = scale * (x - x0);
        // Negated test so that NaN also lands on the first sample.
        if (!(position >= 0.0))
            return data[0];
        if (position >= lastPosition)
            return data[last];
        const std::int32_t k = static_cast<std::int32_t>(position);
        return data[k] + (data[k + 1] - data[k]) * (position - k);
    }

    double x0;
    double scale;
    double lastPosition;
    std::int32_t last;
    const float* data;
};

inline double CurveTable::lookup(double x) const
{
    return CurveReader(*this).lookup(x);
}

} // namespace scorchwire
