#include "dsp/EnvelopeFollower.h"

namespace scorchwire {

namespace {

// 2^(-x / (ms * rate)) = 10^(-2000 / (ms * rate)): -40 dB over the given milliseconds.
constexpr double kFortyDbExponent = 6643.856189774724;

double coefficientFor(double sampleRate, double ms)
{
    const double samples = ms * sampleRate;
    if (!(samples > 0.0))
        return 0.0; // no time: follow the input at once
    return std::pow(2.0, -kFortyDbExponent / samples);
}

} // namespace

void EnvelopeFollower::setTimes(double sampleRate, double attackMs, double releaseMs)
{
    attack = coefficientFor(sampleRate, attackMs);
    release = coefficientFor(sampleRate, releaseMs);
}

} // namespace scorchwire
