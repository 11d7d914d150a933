#include "dsp/Upsampler4x.h"

namespace scorchwire {

void Upsampler4x::process(int channel, float* out, const float* in, int n)
{
    withPaths(channel, [&](auto& steep, auto& relaxed) {
        for (int i = 0; i < n; ++i) {
            const AllpassLanes twice = steep.upsample(in[i]);
            const AllpassLanes fromEven = relaxed.upsample(twice[0]);
            const AllpassLanes fromOdd = relaxed.upsample(twice[1]);
            float* group = out + kKernelOversampling * i;
            group[0] = fromEven[0];
            group[1] = fromEven[1];
            group[2] = fromOdd[0];
            group[3] = fromOdd[1];
        }
    });
}

} // namespace scorchwire
