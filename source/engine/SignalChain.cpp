#include "engine/SignalChain.h"

#include "engine/FiniteSamples.h"
#include "model/Selector.h"

namespace scorchwire {

void SignalChain::prepare(double sampleRate)
{
    preFilter.prepare(sampleRate);
    absorption.prepare(sampleRate);
    // The fades, the circuits that count whole samples and Punch take the rate as an integer.
    const int32_t integerRate = static_cast<int32_t>(sampleRate);
    fades.prepare(integerRate);
    algorithms.prepare(sampleRate);
    punch.init(integerRate);
}

void SignalChain::startFades(const ParameterSnapshot& controls)
{
    if (controls.changed(kDistoSelect))
        fades.start(SwitchFades::kAlgorithm);
    if (controls.changed(kFilterType))
        fades.start(SwitchFades::kFilter);
    if (controls.changed(kPunch))
        fades.start(SwitchFades::kPunch);
}

void SignalChain::process(const ParameterSnapshot& controls, const float* const* inputs, float* const* outputs,
                          bool stereo, int32_t n)
{
    if (n <= 0)
        return;
    algorithms.applyControls(controls);
    startFades(controls);

    float* left = outputs[0];
    float* right = stereo ? outputs[1] : outputs[0];
    preFilter.process(controls, inputs[0], inputs[1], left, right, stereo, n);
    algorithms.process(selectorIndex(controls[kDistoSelect], kNumAlgorithms - 1), outputs, stereo ? 2 : 1, n);

    punch.setControl(PunchStage::kAmount, controls[kPunch]);
    if (controls[kPunch] != 0.0f)
        punch.process(left, right, n);

    absorption.process(controls[kAbsorption], left, right, n);
    fades.hold(left[n - 1], right[n - 1]);
    fades.mix(left, right, n);
    replaceNonFinite(left, n);
    if (stereo)
        replaceNonFinite(right, n);
}

} // namespace scorchwire
