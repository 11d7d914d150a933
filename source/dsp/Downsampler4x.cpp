#include "dsp/Downsampler4x.h"

namespace scorchwire {

void Downsampler4x::process(int channel, float* out, const float* in, int n)
{
    withPaths(channel, [&](auto& steep, auto& relaxed) {
        for (int i = 0; i < n; ++i) {
            const float* group = in + kKernelOversampling * i;
            const float first = relaxed.downsample(group[0], group[1]);
            const float second = relaxed.downsample(group[2], group[3]);
            out[i] = steep.downsample(first, second);
        }
    });
}

} // namespace scorchwire
