/*
 * Resets for a new rate: the smoother gets its 100 ms time at that rate, and both channel filters
 * are cleared.
 */
#include "engine/AbsorptionSection.h"

namespace scorchwire {

namespace {

constexpr double kSmoothMs = 100.0;

} // namespace

void AbsorptionSection::prepare(double sampleRate)
{
    smoother.init(kSmoothMs, sampleRate);
    for (ResonantLowpass4& f : filter)
        f.reset();
}

} // namespace scorchwire
