#pragma once

#include "dsp/HighPass3.h"
#include "dsp/OnePoleSmoother.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scorchwire {

// "Brutal Bill": a sine wave-folder on the high-passed input; more drive folds more often and
// lowers the level.
class BrutalBillStage {
public:
    static constexpr int kTableSize = 8192;

    BrutalBillStage();

    void setParam1(float v) { drive = v; } // drive
    void setParam2(float v);               // tune
    static constexpr bool kOversampled = false;
    // Host rate; a rate of 0 or less is taken as 44100.
    void setSampleRate(double fs);
    void prepare(double hostRate) { setSampleRate(hostRate); }

    void process(float* buffer, int n);

    float foldGain() const { return fold; }

    // One call of process() taken apart (see DistortionKernel.h).
    class Run {
    public:
        explicit Run(BrutalBillStage& stage)
            : owner(stage), highPass(stage.highPass), smoother(stage.driveSmoother),
              k(stage.tuneCoefficient * stage.rateRatio), fold(stage.fold)
        {
        }

        float step(float x)
        {
            const float s = static_cast<float>(smoother.step(owner.drive));
            fold = std::clamp(kMaxFold * s * s + 1.0f, 1.0f, kMaxFold) * kFoldScale;
            float level = 1.0f - std::log10(16.0f * s + 1.0f);
            if (level < kMinLevel)
                level = static_cast<float>(kMinLevel);
            const float h = static_cast<float>(highPass.process(k, x));
            const float v = h * static_cast<float>(kTableSize) * fold;
            return level * owner.sineTable[tableIndex(v)];
        }

        void store() const
        {
            owner.highPass = highPass;
            owner.driveSmoother = smoother;
            owner.fold = fold;
        }

    private:
        BrutalBillStage& owner;
        HighPass3 highPass;
        OnePoleSmoother smoother;
        double k;
        float fold;
    };

private:
    static constexpr float kMaxFold = 128.0f;
    static constexpr float kFoldScale = 0.125f;
    static constexpr double kMinLevel = 0.2;
    static constexpr int kIndexMask = kTableSize - 1;
    static constexpr float kJustBelowHalf = 0.49999997f;

    // Nearest table position, halves away from zero, wrapped onto the table (negative phases land
    // on its upper half). NaN, which has no integer value, reads entry 0.
    static int tableIndex(float v)
    {
        if (std::isnan(v))
            return 0;
        return static_cast<int>(v + std::copysign(kJustBelowHalf, v)) & kIndexMask;
    }

    float drive = 0.0f;
    float tune = 0.5f;
    OnePoleSmoother driveSmoother;
    HighPass3 highPass;
    double tuneCoefficient = 0.0017006749985739589; // high-pass coefficient at the design rate
    double rateRatio = 1.0;                         // design rate / running rate
    float fold = 0.125f; // fold gain of the last sample, 0.125...16
    std::array<float, kTableSize> sineTable;
};

} // namespace scorchwire
