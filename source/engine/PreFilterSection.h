#pragma once

#include "dsp/EnvelopeFollower.h"
#include "dsp/KernelRates.h"
#include "dsp/LadderFilter.h"
#include "dsp/OnePoleSmoother.h"
#include "dsp/ResonantLowpass4.h"
#include "engine/ParameterSnapshot.h"

#include <cstdint>

namespace scorchwire {

// The chain's first stage: the input's envelope opens the smoothed cut-off, which drives the
// pre-filter of the selected type (none, ladder low-pass, resonant high-pass, ladder band-pass,
// or the resonant low-pass followed by the ladder). It also takes the input from the host's
// buffers: non-finite samples count as silence and others are held to +-1000 (+60 dBFS), so that
// no filter state is ever poisoned.
class PreFilterSection {
public:
    // Main thread, at activation.
    void prepare(double sampleRate);

    // Reads n samples of the inputs (inR may equal inL) and writes the filtered signal to left
    // and, when stereo, right.
    void process(const ParameterSnapshot& controls, const float* inL, const float* inR, float* left,
                 float* right, bool stereo, int32_t n);

private:
    double sampleRate = kDesignRate;
    EnvelopeFollower envelope;
    OnePoleSmoother cutoffSmoother;
    OnePoleSmoother resonanceSmoother;
    ResonantLowpass4 resonant[2];
    LadderFilter ladder[2];
};

} // namespace scorchwire
