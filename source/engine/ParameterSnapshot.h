#pragma once

#include "model/ParameterIds.h"

#include <cstdint>

namespace scorchwire {

// The parameter values of one block, taken at its start: every part of the signal chain reads
// its controls from here, so that a block hears one value of each parameter.
struct ParameterSnapshot {
    float values[kNumParameters] = {};
    // One bit per parameter ID: a change since the last snapshot that the chain must act on
    // (a selector or Punch that switches, a control the algorithm blocks take).
    uint32_t changes = 0;

    float operator[](int32_t id) const { return values[id]; }
    bool changed(int32_t id) const { return (changes >> id) & 1u; }
};

} // namespace scorchwire
