/*
 * Keeps the algorithm, filter and Punch fades together with the last chain sample before their
 * mix, and mixes whichever fades are running into a block.
 */
#include "engine/SwitchFades.h"

namespace scorchwire {

void SwitchFades::prepare(int32_t sampleRate)
{
    algorithmFade.setRate(sampleRate);
    filterFade.setRate(sampleRate);
    punchFade.setRate(sampleRate);
}

SwitchFade& SwitchFades::fadeFor(Which which)
{
    switch (which) {
    case kFilter: return filterFade;
    case kPunch: return punchFade;
    // Any other value names the algorithm fade.
    default: return algorithmFade;
    }
}

const SwitchFade& SwitchFades::fade(Which which) const
{
    return const_cast<SwitchFades*>(this)->fadeFor(which);
}

void SwitchFades::start(Which which)
{
    fadeFor(which).start(static_cast<float>(heldLast[0]), static_cast<float>(heldLast[1]));
}

void SwitchFades::hold(float left, float right)
{
    heldLast[0] = left;
    heldLast[1] = right;
}

void SwitchFades::mix(float* left, float* right, int32_t n)
{
    // Mono passes one buffer for both channels, so the right sample is then not written back.
    const bool stereo = left != right;
    SwitchFade* const order[3] = {&filterFade, &algorithmFade, &punchFade};
    int32_t i = 0;
    for (SwitchFade* fade : order) {
        // i is never reset, so each sample gets at most one fade; the algorithm fade continues
        // where the filter fade stopped mixing.
        for (; i < n && fade->mixing(); ++i) {
            float l = left[i];
            float r = right[i];
            fade->apply(l, r);
            left[i] = l;
            if (stereo)
                right[i] = r;
        }
    }
}

} // namespace scorchwire
