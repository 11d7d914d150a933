#pragma once

#include "dsp/OnePoleSmoother.h"
#include "dsp/ResonantLowpass4.h"

#include <cstdint>

namespace scorchwire {

// "Absorption": a closing low-pass after Punch. The amount closes the filter through a 100 ms
// smoother; 0 leaves it wide open.
class AbsorptionSection {
public:
    // Main thread, at activation: new smoothing time, cleared filters.
    void prepare(double sampleRate);

    // In place; right == left for mono.
    void process(float amount, float* left, float* right, int32_t n);

private:
    OnePoleSmoother smoother;
    ResonantLowpass4 filter[2];
};

} // namespace scorchwire
