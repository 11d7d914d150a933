/*
 * Derives the pole from milliseconds and sample rate, then restarts the output at zero.
 */
#include "dsp/OnePoleSmoother.h"

#include <cmath>

namespace scorchwire {

void OnePoleSmoother::init(double timeMs, double rate)
{
    const double twoPi = 6.283185307179586;
    a = std::exp(-twoPi / (timeMs * 0.001 * rate));
    b = 1.0 - a;
    y = 0.0;
}

} // namespace scorchwire
