#pragma once

#include "dsp/HighPass3.h"
#include "dsp/KernelRates.h"
#include "dsp/OnePoleSmoother.h"

#include <algorithm>
#include <cmath>

namespace scorchwire {

// "RageClip": a tunable high-pass into a rational saturator with a hard ceiling.
class RageClipStage {
public:
    RageClipStage();

    void setParam1(float v) { drive = v; } // drive
    void setParam2(float v);               // tune
    static constexpr bool kOversampled = true;
    // Host rate; a rate of 0 or less is taken as 44100.
    void setSampleRate(double fs);
    void prepare(double hostRate) { setSampleRate(hostRate); }

    void process(float* buffer, int n);

    // One call of process() taken apart (see DistortionKernel.h).
    class Run {
    public:
        explicit Run(RageClipStage& stage)
            : owner(stage), highPass(stage.highPass), smoother(stage.driveSmoother),
              k(stage.tuneCoefficient * kDesignRate / (kOversampled ? stage.rate * kKernelOversampling : stage.rate))
        {
        }

        float step(float x)
        {
            const float s = static_cast<float>(smoother.step(owner.drive));
            const float g = std::max(kMinGain, 100.0f * s);
            const float e = static_cast<float>(highPass.process(k, x)) * g;
            const float y = std::clamp(static_cast<float>(saturate(e)), -kClipLevel, kClipLevel);
            return y * kOutputGain;
        }

        void store() const
        {
            owner.highPass = highPass;
            owner.driveSmoother = smoother;
        }

    private:
        RageClipStage& owner;
        HighPass3 highPass;
        OnePoleSmoother smoother;
        double k;
    };

private:
    static constexpr float kMinGain = 4.0f;
    static constexpr float kClipLevel = 0.8f;
    static constexpr float kOutputGain = 0.25f;

    // Odd rational saturator: slope 0.9983 at 0, tending to +-1.0048.
    static double saturate(double e)
    {
        const double a = std::fabs(e);
        const double q = e * e;
        const double num = e * ((0.88080249764587 * a + 0.940350192593669) * q + 2.42262961841169 * a
                                + 2.39304178773957);
        const double den = std::fabs(e + 0.876604976262445 * e * a) * (q + 2.36431790907668)
                           + 2.39707251423435;
        return num / den;
    }

    double rate = kDesignRate;
    float drive = 0.5f;
    double tuneCoefficient = 0.0035756751894950867; // high-pass coefficient at the design rate
    OnePoleSmoother driveSmoother;
    HighPass3 highPass;
};

} // namespace scorchwire
