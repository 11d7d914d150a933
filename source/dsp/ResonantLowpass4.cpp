/*
 * Resets one filter and carries one or two filters' states into and out of SIMD lanes: the lanes
 * constructor copies each cascade into lanes 0 and 1, and store() writes lane 0 back to the first
 * filter and lane 1 to the second.
 */
#include "dsp/ResonantLowpass4.h"

namespace scorchwire {

void ResonantLowpass4::reset()
{
    *this = ResonantLowpass4();
}

ResonantLowpass4Lanes::ResonantLowpass4Lanes(ResonantLowpass4* const* filters, int count)
    : first(*filters[0]), second(count > 1 ? filters[1] : nullptr), rr(first.rr), p(first.p), k(first.k)
{
    const ResonantLowpass4::Cascade<float>& a = first.cascade;
    const ResonantLowpass4::Cascade<float>& b = second ? second->cascade : a;
    // Lanes 2 and 3 repeat the left value; with one filter, lane 1 repeats it too.
    const auto lanes = [](float left, float right) { return FloatLanes{left, right, left, left}; };
    cascade.b0 = lanes(a.b0, b.b0);
    cascade.b1 = lanes(a.b1, b.b1);
    cascade.b2 = lanes(a.b2, b.b2);
    cascade.b3 = lanes(a.b3, b.b3);
    cascade.b4 = lanes(a.b4, b.b4);
    cascade.previousB1 = lanes(a.previousB1, b.previousB1);
    cascade.previousB2 = lanes(a.previousB2, b.previousB2);
}

void ResonantLowpass4Lanes::store() const
{
    ResonantLowpass4* const filters[2] = {&first, second};
    // With one filter, the null second entry stops the loop after lane 0.
    for (int lane = 0; lane < 2 && filters[lane]; ++lane) {
        ResonantLowpass4& f = *filters[lane];
        f.rr = rr;
        f.p = p;
        f.k = k;
        ResonantLowpass4::Cascade<float>& c = f.cascade;
        c.b0 = cascade.b0[lane];
        c.b1 = cascade.b1[lane];
        c.b2 = cascade.b2[lane];
        c.b3 = cascade.b3[lane];
        c.b4 = cascade.b4[lane];
        c.previousB1 = cascade.previousB1[lane];
        c.previousB2 = cascade.previousB2[lane];
    }
}

} // namespace scorchwire
