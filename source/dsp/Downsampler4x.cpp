#include "dsp/Downsampler4x.h"

namespace scorchwire {

void Downsampler4x::process(int channel, float* out, const float* in, int n)
{
    OversamplingChannel* state = channelState(channel);
    if (!state)
        return;
    HalfBandAllpassPaths<OversamplingChannel::kSteepCoefficients> steep(state->steep);
    HalfBandAllpassPaths<OversamplingChannel::kRelaxedCoefficients> relaxed(state->relaxed);
    for (int i = 0; i < n; ++i) {
        const float* group = in + kOversamplingFactor * i;
        const float first = relaxed.downsample(group[0], group[1]);
        const float second = relaxed.downsample(group[2], group[3]);
        out[i] = steep.downsample(first, second);
    }
    steep.store(state->steep);
    relaxed.store(state->relaxed);
}

} // namespace scorchwire
