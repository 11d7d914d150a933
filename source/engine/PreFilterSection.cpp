/*
 * Readies the pre-filter for a rate: the smoother and envelope times become per-sample
 * coefficients, and both ladders get the rate and drive.
 */
#include "engine/PreFilterSection.h"

namespace scorchwire {

namespace {

constexpr double kResonanceSmoothMs = 20.0;
constexpr double kCutoffSmoothMs = 60.0;
constexpr double kEnvelopeAttackMs = 10.0;
constexpr double kEnvelopeReleaseMs = 250.0;

} // namespace

void PreFilterSection::prepare(double rate)
{
    // Stored first, because the lines below read the member.
    sampleRate = rate;
    resonanceSmoother.init(kResonanceSmoothMs, sampleRate);
    cutoffSmoother.init(kCutoffSmoothMs, sampleRate);
    for (LadderFilter& filter : ladder) {
        filter.init(static_cast<float>(sampleRate));
        filter.setDrive(kLadderDrive);
    }
    envelope.setTimes(sampleRate, kEnvelopeAttackMs, kEnvelopeReleaseMs);
}

} // namespace scorchwire
