/*
 * Runs one block: it takes a parameter snapshot, which clears the pending change bits, chooses
 * input pointers by channel count, lets the chain write the outputs, and taps the result for the
 * displays.
 */
#include "engine/DistortionEngine.h"

namespace scorchwire {

// Only the rate reaches the chain; the block size is not used.
void DistortionEngine::prepare(int32_t /*maxBlockSize*/, double sampleRate)
{
    chain.prepare(sampleRate);
}

void DistortionEngine::storedValues(double (&values)[kNumParameters]) const
{
    for (int32_t id = 0; id < kNumParameters; ++id)
        values[id] = parameters.get(id);
}

void DistortionEngine::setChannelCounts(int32_t inputChannels, int32_t outputChannels)
{
    numInChannels = inputChannels;
    numOutChannels = outputChannels;
}

void DistortionEngine::processBlock(const float* const* inputs, float* const* outputs, int32_t n)
{
    // Returning before the snapshot leaves any change bits for the next non-empty block.
    if (n <= 0)
        return;
    const ParameterSnapshot controls = parameters.snapshot();
    // Mono input feeds channel 0 to both lanes.
    const float* in[2] = {inputs[0], numInChannels >= 2 ? inputs[1] : inputs[0]};
    const bool stereo = numOutChannels >= 2;
    chain.process(controls, in, outputs, stereo, n);
    // Mono output is tapped from channel 0 as both channels.
    taps.tap(outputs[0], stereo ? outputs[1] : outputs[0], n);
}

} // namespace scorchwire
