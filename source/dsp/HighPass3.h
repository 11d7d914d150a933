#pragma once

#include "dsp/SimdLanes.h"

#include <algorithm>

namespace scorchwire {

// Tune control of the high-passed kernels: coefficient at the design rate = slope * tune + offset.
constexpr double kTuneSlope = 0.025;
constexpr double kTuneOffset = 0.001700675;

// Three cascaded one-pole high-pass sections with a clamped output.
class HighPass3 {
public:
    // k is the per-sample coefficient, 0 < k < 1.
    double process(double k, double x) { return step(s1, s2, s3, k, x); }

    void reset() { s1 = s2 = s3 = 0.0; }

private:
    friend class HighPass3Pair;

    // One sample of the sections s1, s2, s3: one filter (double) or two side by side (DoublePair).
    template <typename T>
    static T step(T& s1, T& s2, T& s3, T k, T x)
    {
        s1 += k * (x - s1);
        const T h1 = x - s1;
        s2 += k * (h1 - s2);
        const T h2 = h1 - s2;
        s3 += k * (h2 - s3);
        const T h3 = h2 - s3;
        return clampToUnit(h3);
    }

    static double clampToUnit(double v) { return std::clamp(v, -1.0, 1.0); }
    // As std::clamp per lane.
    static DoublePair clampToUnit(DoublePair v)
    {
        const DoublePair low = {-1.0, -1.0};
        const DoublePair high = {1.0, 1.0};
        return v < low ? low : (high < v ? high : v);
    }

    double s1 = 0.0;
    double s2 = 0.0;
    double s3 = 0.0;
};

// Two of these filters (lane 0 and lane 1) side by side for a run of samples, their states held in
// registers: construct (load), run, store. Each lane does exactly the arithmetic of process().
class HighPass3Pair {
public:
    HighPass3Pair(HighPass3& left, HighPass3& right)
        : filters{&left, &right}, s1{left.s1, right.s1}, s2{left.s2, right.s2}, s3{left.s3, right.s3}
    {
    }

    DoublePair process(DoublePair k, DoublePair x) { return HighPass3::step(s1, s2, s3, k, x); }

    void store() const
    {
        for (int lane = 0; lane < 2; ++lane) {
            filters[lane]->s1 = s1[lane];
            filters[lane]->s2 = s2[lane];
            filters[lane]->s3 = s3[lane];
        }
    }

private:
    HighPass3* filters[2];
    DoublePair s1, s2, s3;
};

} // namespace scorchwire
