#pragma once

#include "engine/DisplayTaps.h"
#include "engine/ParameterStore.h"
#include "engine/SignalChain.h"
#include "model/ParameterIds.h"

#include <cstdint>

namespace scorchwire {

// The plug-in's whole audio side, knowing nothing of any plug-in format: the stored parameters,
// the signal chain that runs on a snapshot of them per block, and the display taps it feeds.
class DistortionEngine {
public:
    // Main thread, at activation: the host's largest block and rate. Allocates.
    void prepare(int32_t maxBlockSize, double sampleRate);

    // Any thread: the host's changes (audio thread) and states (main thread). The chain hears the
    // value from the start of the next block.
    void setParameter(int32_t id, double value) { parameters.set(id, value); }
    double getParameter(int32_t id) const { return parameters.get(id); }
    // Every stored value, in parameter-ID order, as the processor state keeps them.
    void storedValues(double (&values)[kNumParameters]) const;

    // Audio thread. The processor sets the buses' channel counts before every block.
    void setChannelCounts(int32_t inputChannels, int32_t outputChannels);
    void processBlock(const float* const* inputs, float* const* outputs, int32_t n);

    // Main thread, after prepare: the instruction set the chain runs with (see SignalChain).
    void useInstructionSet(InstructionSet set) { chain.useInstructionSet(set); }
    InstructionSet instructionSet() const { return chain.instructionSet(); }

    DisplayTaps& displayTaps() { return taps; }
    const SwitchFade& fade(SwitchFades::Which which) const { return chain.fade(which); }

private:
    int32_t numInChannels = 2;
    int32_t numOutChannels = 2;
    ParameterStore parameters;
    SignalChain chain;
    DisplayTaps taps;
};

} // namespace scorchwire
