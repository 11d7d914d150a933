#pragma once

#include "dsp/HalfBandAllpassStage.h"

namespace scorchwire {

// Brings audio at four times the rate back to the base rate through two cascaded half-band
// stages, with an independent filter state per channel.
class Downsampler4x : public OversamplingChannels {
public:
    // Reads 4 * n samples of `in` and writes n samples to `out`. A channel outside
    // 0 .. channels() - 1 writes nothing.
    void process(int channel, float* out, const float* in, int n);
};

} // namespace scorchwire
