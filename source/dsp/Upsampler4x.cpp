#include "dsp/Upsampler4x.h"

namespace scorchwire {

void Upsampler4x::setChannels(int count)
{
    const int previous = static_cast<int>(states.size());
    channelCount = count > 0 ? count : 0;
    states.resize(static_cast<std::size_t>(channelCount));
    for (int c = previous; c < channelCount; ++c)
        states[static_cast<std::size_t>(c)].design();
    reset();
}

void Upsampler4x::reset()
{
    for (OversamplingChannel& state : states)
        state.clear();
}

void Upsampler4x::process(int channel, float* out, const float* in, int n)
{
    if (channel < 0 || channel >= channelCount)
        return;
    OversamplingChannel& state = states[static_cast<std::size_t>(channel)];
    for (int i = 0; i < n; ++i) {
        float even = 0.0f;
        float odd = 0.0f;
        state.steep.upsample(in[i], even, odd);
        float* group = out + kOversamplingFactor * i;
        state.relaxed.upsample(even, group[0], group[1]);
        state.relaxed.upsample(odd, group[2], group[3]);
    }
}

} // namespace scorchwire
