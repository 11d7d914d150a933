#include "dsp/ResonantLowpass4.h"

namespace scorchwire {

void ResonantLowpass4::reset()
{
    *this = ResonantLowpass4();
}

namespace {

FloatLanes lanesOf(const ResonantLowpass4& left, const ResonantLowpass4* right, float ResonantLowpass4::*member)
{
    const float a = left.*member;
    const float b = right ? right->*member : a;
    return FloatLanes{a, b, a, a};
}

} // namespace

ResonantLowpass4Lanes::ResonantLowpass4Lanes(ResonantLowpass4* const* filters, int count)
    : first(*filters[0]), second(count > 1 ? filters[1] : nullptr), rr(first.rr), p(first.p), k(first.k)
{
    b0 = lanesOf(first, second, &ResonantLowpass4::b0);
    b1 = lanesOf(first, second, &ResonantLowpass4::b1);
    b2 = lanesOf(first, second, &ResonantLowpass4::b2);
    b3 = lanesOf(first, second, &ResonantLowpass4::b3);
    b4 = lanesOf(first, second, &ResonantLowpass4::b4);
    previousB1 = lanesOf(first, second, &ResonantLowpass4::previousB1);
    previousB2 = lanesOf(first, second, &ResonantLowpass4::previousB2);
}

void ResonantLowpass4Lanes::store() const
{
    ResonantLowpass4* const filters[2] = {&first, second};
    for (int lane = 0; lane < 2 && filters[lane]; ++lane) {
        ResonantLowpass4& f = *filters[lane];
        f.rr = rr;
        f.p = p;
        f.k = k;
        f.b0 = b0[lane];
        f.b1 = b1[lane];
        f.b2 = b2[lane];
        f.b3 = b3[lane];
        f.b4 = b4[lane];
        f.previousB1 = previousB1[lane];
        f.previousB2 = previousB2[lane];
    }
}

} // namespace scorchwire
