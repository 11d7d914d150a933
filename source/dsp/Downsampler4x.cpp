#include "dsp/Downsampler4x.h"

namespace scorchwire {

void Downsampler4x::setChannels(int count)
{
    const int previous = static_cast<int>(states.size());
    channelCount = count > 0 ? count : 0;
    states.resize(static_cast<std::size_t>(channelCount));
    for (int c = previous; c < channelCount; ++c)
        states[static_cast<std::size_t>(c)].design();
    reset();
}

void Downsampler4x::reset()
{
    for (OversamplingChannel& state : states)
        state.clear();
}

void Downsampler4x::process(int channel, float* out, const float* in, int n)
{
    if (channel < 0 || channel >= channelCount)
        return;
    OversamplingChannel& state = states[static_cast<std::size_t>(channel)];
    HalfBandAllpassPaths<OversamplingChannel::kSteepCoefficients> steep(state.steep);
    HalfBandAllpassPaths<OversamplingChannel::kRelaxedCoefficients> relaxed(state.relaxed);
    for (int i = 0; i < n; ++i) {
        const float* group = in + kOversamplingFactor * i;
        const float first = relaxed.downsample(group[0], group[1]);
        const float second = relaxed.downsample(group[2], group[3]);
        out[i] = steep.downsample(first, second);
    }
    steep.store(state.steep);
    relaxed.store(state.relaxed);
}

} // namespace scorchwire
