/*
 * Runs the clipper over a buffer in place, with one Run built per call.
 */
#include "dsp/UltracrunchStage.h"

namespace scorchwire {

void UltracrunchStage::process(float* buffer, int n)
{
    const Run run(*this);
    for (int i = 0; i < n; ++i)
        buffer[i] = run.step(buffer[i]);
}

} // namespace scorchwire
