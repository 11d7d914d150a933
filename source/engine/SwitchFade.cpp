/*
 * Cross-fades from a held, linearly decaying copy of the pre-switch sample into the live signal.
 * rebuild() sizes the tables from the rate, start() fills the hold ramps and rewinds the index,
 * and apply() blends one sample per call.
 */
#include "engine/SwitchFade.h"

#include <cmath>

namespace scorchwire {

SwitchFade::SwitchFade()
{
    rebuild();
}

void SwitchFade::setRate(int32_t newRate)
{
    rate = static_cast<double>(newRate);
    rebuild();
}

void SwitchFade::rebuild()
{
    lastL = lastR = 0.0f;
    // At 44100 Hz and 10 ms this gives floor(441.0) = 441 steps, with weights sqrt(i / 441).
    steps = static_cast<int32_t>(std::floor(rate * 0.001 * lengthMs));
    if (steps < 0)
        steps = 0;
    // The index begins at the end, so no fade runs until start().
    index = steps;
    weights.assign(static_cast<size_t>(steps), 0.0);
    for (int32_t i = 0; i < steps; ++i) {
        const double x = static_cast<double>(i) / steps;
        weights[static_cast<size_t>(i)] = curve == 1 ? std::sqrt(x) : x;
    }
    holdL.assign(static_cast<size_t>(steps), 0.0f);
    holdR.assign(static_cast<size_t>(steps), 0.0f);
}

void SwitchFade::start(float a, float b)
{
    // With no steps, as at a rate of 0, there is nothing to fade.
    if (steps <= 0)
        return;
    const double stepL = static_cast<double>(a) / steps;
    const double stepR = static_cast<double>(b) / steps;
    holdL[0] = a;
    holdR[0] = b;
    // Each entry drops by a / steps: with a = 0.5 and 441 steps, entry 440 is 0.5 / 441, about
    // 0.0011.
    for (int32_t i = 1; i < steps; ++i) {
        holdL[static_cast<size_t>(i)] = static_cast<float>(holdL[static_cast<size_t>(i - 1)] - stepL);
        holdR[static_cast<size_t>(i)] = static_cast<float>(holdR[static_cast<size_t>(i - 1)] - stepR);
    }
    index = 0;
}

void SwitchFade::apply(float& left, float& right)
{
    if (index >= steps)
        return;
    const size_t i = static_cast<size_t>(index);
    // At index 0 the weight is 0, so the output is the held sample itself.
    const double w = weights[i];
    left = static_cast<float>(left * w + holdL[i] * (1.0 - w));
    right = static_cast<float>(right * w + holdR[i] * (1.0 - w));
    lastL = left;
    lastR = right;
    ++index;
}

} // namespace scorchwire
