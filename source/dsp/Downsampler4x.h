#pragma once

#include "dsp/HalfBandAllpassStage.h"

#include <vector>

namespace scorchwire {

// Brings audio at four times the rate back to the base rate through two cascaded half-band
// stages, with an independent filter state per channel.
class Downsampler4x {
public:
    // Designs new channels and clears every channel's memories. Allocates: not for the audio thread.
    void setChannels(int count);
    int channels() const { return channelCount; }

    // Clears the memories of every channel; the coefficients stay.
    void reset();

    // Reads 4 * n samples of `in` and writes n samples to `out`. A channel outside
    // 0 .. channels() - 1 writes nothing.
    void process(int channel, float* out, const float* in, int n);

private:
    std::vector<OversamplingChannel> states;
    int channelCount = 0;
};

} // namespace scorchwire
