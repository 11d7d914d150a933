#include "dsp/ResonantLowpass4.h"

namespace scorchwire {

void ResonantLowpass4::reset()
{
    *this = ResonantLowpass4();
}

} // namespace scorchwire
