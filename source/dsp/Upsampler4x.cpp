/*
 * Upsamples one channel fourfold through lane 0 of the oversampling lanes, one input sample at a
 * time.
 */
#include "dsp/Upsampler4x.h"

namespace scorchwire {

void Upsampler4x::process(int channel, float* out, const float* in, int n)
{
    if (channel < 0 || channel >= channels())
        return;
    OversamplingLanes<1> lanes(*this, channel);
    for (int i = 0; i < n; ++i) {
        FloatLanes group[kKernelOversampling];
        lanes.upsample(FloatLanes{in[i], 0.0f, 0.0f, 0.0f}, group);
        for (int j = 0; j < kKernelOversampling; ++j)
            out[kKernelOversampling * i + j] = group[j][0];
    }
    // Writes the channel's filter state back so that the next call continues from it.
    lanes.store();
}

} // namespace scorchwire
