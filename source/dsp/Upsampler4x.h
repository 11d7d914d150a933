#pragma once

#include "dsp/HalfBandAllpassStage.h"

namespace scorchwire {

// Raises audio to four times its rate through two cascaded half-band stages, with an
// independent filter state per channel.
class Upsampler4x : public OversamplingChannels {
public:
    // Reads n samples of `in` and writes 4 * n samples to `out` (distinct buffers). A channel
    // outside 0 .. channels() - 1 writes nothing.
    void process(int channel, float* out, const float* in, int n);
};

} // namespace scorchwire
