#pragma once

#include "dsp/EnvelopeFollower.h"
#include "dsp/KernelRates.h"
#include "dsp/LadderFilter.h"
#include "dsp/OnePoleSmoother.h"
#include "dsp/ResonantLowpass4.h"
#include "dsp/SimdLanes.h"
#include "engine/ParameterSnapshot.h"
#include "model/FilterType.h"
#include "model/Selector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace scorchwire {

// The chain's first stage: the input's envelope opens the smoothed cut-off, which drives the
// pre-filter of the selected type (none, ladder low-pass, resonant high-pass, ladder band-pass,
// or the resonant low-pass followed by the ladder). It also takes the input from the host's
// buffers: non-finite samples count as silence and others are held to +-1000 (+60 dBFS), so that
// no filter state is ever poisoned.
class PreFilterSection {
public:
    // Main thread, at activation.
    void prepare(double sampleRate);

    // The section for a run of samples of one block, one channel (lane 0) or two (lanes 0 and 1),
    // its states held in registers: construct (load), run samples, store. A sample is begin(), the
    // ladder's substeps and end(): the ladder's feedback loop is a long chain of dependent steps,
    // and a caller can place independent work between the substeps for the processor to overlap.
    template <int Channels>
    class Lanes;

private:
    static constexpr float kLadderDrive = 2.0f;
    // The loudest input sample the chain takes: +60 dBFS. Only a broken source sends more, and such
    // a value would overflow the filters' states and leave the chain silent for good.
    static constexpr float kInputLimit = 1000.0f;

    // Non-finite samples count as silence; finite ones are held to the limit.
    static float usableInput(float x)
    {
        return std::isfinite(x) ? std::clamp(x, -kInputLimit, kInputLimit) : 0.0f;
    }

    double sampleRate = kDesignRate;
    EnvelopeFollower envelope;
    OnePoleSmoother cutoffSmoother;
    OnePoleSmoother resonanceSmoother;
    ResonantLowpass4 resonant[2];
    LadderFilter ladder[2];
};

template <int Channels>
class PreFilterSection::Lanes {
    static_assert(Channels == 1 || Channels == 2, "one or two channels");

public:
    static constexpr int kSubSteps = LadderFilterLanes::kSubSteps;

    Lanes(PreFilterSection& section, const ParameterSnapshot& controls)
        : owner(section), type(filterTypeOf(controls)), envelope(section.envelope),
          cutoffSmoother(section.cutoffSmoother), resonanceSmoother(section.resonanceSmoother),
          resonant(resonantFilters(section).data(), Channels), ladder(ladderFilters(section, type).data(), Channels),
          a(static_cast<float>(controls[kCutoff] * 0.99)), envelopeAmount(controls[kEnvelope]),
          resonance(controls[kResonance])
    {
    }

    // One sample of each channel in; the ladder types then need their substeps.
    void begin(float inLeft, float inRight)
    {
        const float xL = usableInput(inLeft);
        const float xR = usableInput(inRight);
        const double env = envelope.process(xL);
        const float target = std::clamp(static_cast<float>(a * a + env * 1.2 * envelopeAmount), 0.1f, 1.0f);
        const double f = cutoffSmoother.step(target);
        const double r = resonanceSmoother.step(resonance);
        const double q = std::min(std::max(r, 0.1), 1.0);
        y = FloatLanes{xL, Channels == 2 ? xR : xL, 0.0f, 0.0f};
        switch (type) {
        case FilterType::lowpass24:
        case FilterType::bandpass24:
        case FilterType::doubleLowpass: {
            const double rate = owner.sampleRate;
            const float hz = type == FilterType::bandpass24
                ? static_cast<float>(rate * (static_cast<float>(f * 0.4) * 0.5) + 5.0)
                : static_cast<float>(rate * (f * 0.5) + 5.0);
            const float ladderResonance = static_cast<float>(q * (type == FilterType::doubleLowpass ? 0.8 : 0.9));
            if (type == FilterType::doubleLowpass)
                y = resonant.process(ResonantLowpass4::kLowpass, y, static_cast<float>(f), static_cast<float>(q * 0.1));
            ladder.tune(hz, ladderResonance);
            ladder.begin(y);
            break;
        }
        case FilterType::highpass24:
            y = resonant.process(ResonantLowpass4::kHighpass, y, static_cast<float>(f * 0.8), static_cast<float>(q * 0.9));
            break;
        default:
            break;
        }
    }

    // Substeps 0 ... kSubSteps - 1, in order.
    void substep(int i)
    {
        if (usesLadder())
            ladder.substep(i);
    }

    // The filtered sample of each channel.
    FloatLanes end()
    {
        if (usesLadder())
            y = ladder.end();
        return y;
    }

    FloatLanes process(float inLeft, float inRight)
    {
        begin(inLeft, inRight);
        for (int i = 0; i < kSubSteps; ++i)
            substep(i);
        return end();
    }

    void store() const
    {
        owner.envelope = envelope;
        owner.cutoffSmoother = cutoffSmoother;
        owner.resonanceSmoother = resonanceSmoother;
        // Only the filters the type runs have moved.
        if (type == FilterType::highpass24 || type == FilterType::doubleLowpass)
            resonant.store();
        if (usesLadder())
            ladder.store();
    }

private:
    static FilterType filterTypeOf(const ParameterSnapshot& controls)
    {
        return static_cast<FilterType>(selectorIndex(controls[kFilterType], kNumFilterTypes - 1));
    }
    static std::array<ResonantLowpass4*, 2> resonantFilters(PreFilterSection& section)
    {
        return {&section.resonant[0], &section.resonant[1]};
    }
    // The ladders in the type's output mode, with the drive the section gives them.
    static std::array<LadderFilter*, 2> ladderFilters(PreFilterSection& section, FilterType type)
    {
        const LadderFilter::Mode mode = type == FilterType::bandpass24 ? LadderFilter::kBandpass24 : LadderFilter::kLowpass24;
        if (type == FilterType::lowpass24 || type == FilterType::bandpass24 || type == FilterType::doubleLowpass)
            for (LadderFilter& filter : section.ladder)
                filter.setMode(mode);
        return {&section.ladder[0], &section.ladder[1]};
    }

    bool usesLadder() const
    {
        return type == FilterType::lowpass24 || type == FilterType::bandpass24 || type == FilterType::doubleLowpass;
    }

    PreFilterSection& owner;
    FilterType type;
    EnvelopeFollower envelope;
    OnePoleSmoother cutoffSmoother;
    OnePoleSmoother resonanceSmoother;
    ResonantLowpass4Lanes resonant;
    LadderFilterLanes ladder;
    float a;
    float envelopeAmount;
    float resonance;
    FloatLanes y{};
};

} // namespace scorchwire
