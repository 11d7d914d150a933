#pragma once

#include "engine/SwitchFade.h"

#include <cstdint>

namespace scorchwire {

// The chain's three cross-fades (algorithm, filter type, Punch on/off) and the level they start
// from: the last output sample before the switch.
class SwitchFades {
public:
    enum Which { kAlgorithm = 0, kFilter = 1, kPunch = 2 };

    // Main thread, at activation. Allocates.
    void prepare(int32_t sampleRate);

    // Starts the fade from the level held at the end of the previous block.
    void start(Which which);
    // The block's last output samples, before the fades are mixed in.
    void hold(float left, float right);
    // Mixes the fades that run into the block, in place; right == left for mono. Each sample
    // goes through the first fade in the order filter, algorithm, Punch that is mixing; only that
    // fade advances, so it stays the one until it ends.
    void mix(float* left, float* right, int32_t n);

    const SwitchFade& fade(Which which) const;

private:
    SwitchFade& fadeFor(Which which);

    SwitchFade algorithmFade;
    SwitchFade filterFade;
    SwitchFade punchFade;
    double heldLast[2] = {0.0, 0.0};
};

} // namespace scorchwire
