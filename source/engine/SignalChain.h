#pragma once

#include "dsp/PunchStage.h"
#include "engine/AbsorptionSection.h"
#include "engine/AlgorithmBank.h"
#include "engine/ParameterSnapshot.h"
#include "engine/PreFilterSection.h"
#include "engine/SwitchFades.h"

#include <cstdint>

namespace scorchwire {

// The sound, in its fixed order: pre-filter -> the selected algorithm -> Punch -> Absorption ->
// the switching cross-fades. Owns every DSP block; reads its controls only from the block's
// parameter snapshot.
class SignalChain {
public:
    // Main thread, at activation. Allocates (the fade tables).
    void prepare(double sampleRate);

    // Audio thread. inputs[1] may equal inputs[0] (a mono or missing second input) and outputs[1]
    // outputs[0] (mono). Nothing non-finite ever leaves.
    void process(const ParameterSnapshot& controls, const float* const* inputs, float* const* outputs,
                 bool stereo, int32_t n);

    const SwitchFade& fade(SwitchFades::Which which) const { return fades.fade(which); }

private:
    void startFades(const ParameterSnapshot& controls);

    PreFilterSection preFilter;
    AlgorithmBank algorithms;
    PunchStage punch;
    AbsorptionSection absorption;
    SwitchFades fades;
};

} // namespace scorchwire
