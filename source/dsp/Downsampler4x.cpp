/*
 * Downsamples one channel by four: each group of four input samples goes through the channel's
 * half-band state in lane 0, and store() writes that state back.
 */
#include "dsp/Downsampler4x.h"

namespace scorchwire {

void Downsampler4x::process(int channel, float* out, const float* in, int n)
{
    if (channel < 0 || channel >= channels())
        return;
    OversamplingLanes<1> lanes(*this, channel);
    for (int i = 0; i < n; ++i) {
        const float* group = in + kKernelOversampling * i;
        const FloatLanes values[kKernelOversampling] = {{group[0]}, {group[1]}, {group[2]}, {group[3]}};
        out[i] = lanes.downsample(values)[0];
    }
    lanes.store();
}

} // namespace scorchwire
