#include "engine/PreFilterSection.h"

#include "model/FilterType.h"
#include "model/Selector.h"

#include <algorithm>
#include <cmath>

namespace scorchwire {

namespace {

constexpr double kResonanceSmoothMs = 20.0;
constexpr double kCutoffSmoothMs = 60.0;
constexpr double kEnvelopeAttackMs = 10.0;
constexpr double kEnvelopeReleaseMs = 250.0;
constexpr float kLadderDrive = 2.0f;

// The loudest input sample the chain takes: +60 dBFS. Only a broken source sends more, and such
// a value would overflow the filters' states and leave the chain silent for good.
constexpr float kInputLimit = 1000.0f;

// Non-finite samples count as silence; finite ones are held to the limit.
float usableInput(float x)
{
    return std::isfinite(x) ? std::clamp(x, -kInputLimit, kInputLimit) : 0.0f;
}

} // namespace

void PreFilterSection::prepare(double rate)
{
    sampleRate = rate;
    resonanceSmoother.init(kResonanceSmoothMs, sampleRate);
    cutoffSmoother.init(kCutoffSmoothMs, sampleRate);
    for (LadderFilter& filter : ladder) {
        filter.init(static_cast<float>(sampleRate));
        filter.setDrive(kLadderDrive);
    }
    envelope.setTimes(sampleRate, kEnvelopeAttackMs, kEnvelopeReleaseMs);
}

void PreFilterSection::process(const ParameterSnapshot& controls, const float* inL, const float* inR,
                               float* left, float* right, bool stereo, int32_t n)
{
    const float cutoff = controls[kCutoff];
    const float envelopeAmount = controls[kEnvelope];
    const float resonance = controls[kResonance];
    const float a = static_cast<float>(cutoff * 0.99);
    const auto type = static_cast<FilterType>(selectorIndex(controls[kFilterType], kNumFilterTypes - 1));

    for (int32_t i = 0; i < n; ++i) {
        const float xL = usableInput(inL[i]);
        const float xR = usableInput(inR[i]);
        const double env = envelope.process(xL);
        const float target = std::clamp(static_cast<float>(a * a + env * 1.2 * envelopeAmount), 0.1f, 1.0f);
        const double f = cutoffSmoother.step(target);
        const double r = resonanceSmoother.step(resonance);
        const double q = std::min(std::max(r, 0.1), 1.0);

        float yL = xL;
        float yR = stereo ? xR : xL;
        switch (type) {
        case FilterType::lowpass24:
        case FilterType::bandpass24:
        case FilterType::doubleLowpass: {
            const float hz = type == FilterType::bandpass24
                ? static_cast<float>(sampleRate * (static_cast<float>(f * 0.4) * 0.5) + 5.0)
                : static_cast<float>(sampleRate * (f * 0.5) + 5.0);
            const float ladderResonance = static_cast<float>(q * (type == FilterType::doubleLowpass ? 0.8 : 0.9));
            const LadderFilter::Mode ladderMode =
                type == FilterType::bandpass24 ? LadderFilter::kBandpass24 : LadderFilter::kLowpass24;
            if (type == FilterType::doubleLowpass) {
                yL = resonant[0].process(ResonantLowpass4::kLowpass, yL, static_cast<float>(f),
                                         static_cast<float>(q * 0.1));
                if (stereo)
                    yR = resonant[1].process(ResonantLowpass4::kLowpass, yR, static_cast<float>(f),
                                             static_cast<float>(q * 0.1));
            }
            for (LadderFilter& filter : ladder) {
                filter.setCutoff(hz);
                filter.setResonance(ladderResonance);
                filter.setMode(ladderMode);
            }
            if (stereo)
                LadderFilter::processPair(ladder[0], ladder[1], yL, yR);
            else
                yL = ladder[0].process(yL);
            break;
        }
        case FilterType::highpass24:
            yL = resonant[0].process(ResonantLowpass4::kHighpass, yL, static_cast<float>(f * 0.8),
                                     static_cast<float>(q * 0.9));
            if (stereo)
                yR = resonant[1].process(ResonantLowpass4::kHighpass, yR, static_cast<float>(f * 0.8),
                                         static_cast<float>(q * 0.9));
            break;
        default:
            break;
        }
        left[i] = yL;
        if (stereo)
            right[i] = yR;
    }
}

} // namespace scorchwire
