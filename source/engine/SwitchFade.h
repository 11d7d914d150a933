#pragma once

#include "dsp/KernelRates.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scorchwire {

// Click-free switching: blends from a linearly decaying copy of the last sample before a switch
// into the new signal, with square-root weights, over 10 ms.
class SwitchFade {
public:
    SwitchFade();

    // Rebuilds the tables for the rate; a fade in progress ends. Allocates: never on the audio path.
    void setRate(int32_t rate);
    void start(float heldLeft, float heldRight);
    void apply(float& left, float& right);

    int32_t length() const { return steps; }
    int32_t position() const { return index; }
    // The last weight entry is never applied: the fade mixes length - 1 samples.
    bool mixing() const { return index < steps - 1; }
    float holdLeft(int32_t i) const { return holdL[static_cast<size_t>(i)]; }

private:
    void rebuild();

    std::vector<float> holdL;
    std::vector<float> holdR;
    std::vector<double> weights;
    double rate = kDesignRate;
    double lengthMs = 10.0;
    int32_t curve = 1;
    int32_t index = 0;
    int32_t steps = 0;
    float lastL = 0.0f;
    float lastR = 0.0f;
};

} // namespace scorchwire
