#pragma once

#include <algorithm>

namespace scorchwire {

// Tune control of the high-passed kernels: coefficient at the design rate = slope * tune + offset.
constexpr double kTuneSlope = 0.025;
constexpr double kTuneOffset = 0.001700675;

// Three cascaded one-pole high-pass sections with a clamped output.
class HighPass3 {
public:
    // k is the per-sample coefficient, 0 < k < 1.
    double process(double k, double x)
    {
        s1 += k * (x - s1);
        const double h1 = x - s1;
        s2 += k * (h1 - s2);
        const double h2 = h1 - s2;
        s3 += k * (h2 - s3);
        const double h3 = h2 - s3;
        return std::clamp(h3, -1.0, 1.0);
    }

    void reset() { s1 = s2 = s3 = 0.0; }

private:
    double s1 = 0.0;
    double s2 = 0.0;
    double s3 = 0.0;
};

} // namespace scorchwire
