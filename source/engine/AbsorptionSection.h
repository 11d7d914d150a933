#pragma once

#include "dsp/OnePoleSmoother.h"
#include "dsp/ResonantLowpass4.h"
#include "dsp/SimdLanes.h"

#include <algorithm>
#include <array>

namespace scorchwire {

// "Absorption": a closing low-pass after Punch. The amount closes the filter through a 100 ms
// smoother; 0 leaves it wide open.
class AbsorptionSection {
public:
    // Main thread, at activation: new smoothing time, cleared filters.
    void prepare(double sampleRate);

    // The section for a run of samples of one channel (lane 0) or two (lanes 0 and 1), its states
    // held in registers: construct (load), step each sample, store.
    template <int Channels>
    class Lanes {
    public:
        Lanes(AbsorptionSection& section, float amount)
            : owner(section), smoother(section.smoother), filters(filtersOf(section).data(), Channels),
              open(1.0f - amount)
        {
        }

        FloatLanes step(FloatLanes x)
        {
            const double a = smoother.step(open);
            const float g = std::clamp(static_cast<float>(a * a), 0.1f, 1.0f);
            return filters.process(ResonantLowpass4::kLowpass, x, g, 0.0f);
        }

        void store() const
        {
            owner.smoother = smoother;
            filters.store();
        }

    private:
        AbsorptionSection& owner;
        OnePoleSmoother smoother;
        ResonantLowpass4Lanes filters;
        float open;
    };

private:
    static std::array<ResonantLowpass4*, 2> filtersOf(AbsorptionSection& section)
    {
        return {&section.filter[0], &section.filter[1]};
    }

    OnePoleSmoother smoother;
    ResonantLowpass4 filter[2];
};

} // namespace scorchwire
