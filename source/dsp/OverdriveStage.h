#pragma once

#include "dsp/OnePoleSmoother.h"

#include <cmath>

namespace scorchwire {

// "Overdrive": a rational soft-clipper with a slowly settling make-up gain and a dry/wet blend.
class OverdriveStage {
public:
    OverdriveStage();

    void setParam1(float v) { drive = v; } // drive
    void setParam2(float v) { mix = v; }   // dry/wet
    static constexpr bool kOversampled = false;
    void prepare(double /*hostRate*/) {} // nothing depends on the rate

    void process(float* buffer, int n);

    // One call of process() taken apart (see DistortionKernel.h).
    class Run {
    public:
        explicit Run(OverdriveStage& stage) : owner(stage), makeup(stage.makeup)
        {
            const float a = static_cast<float>(stage.driveSmoother.step(stage.drive));
            e = static_cast<float>(stage.mixSmoother.step(stage.mix));
            c = 19.0 * a;
            target = std::pow(10.0, -0.025 * (c + 1.0)) * kMakeupStep;
        }

        float step(float in)
        {
            const double x = in;
            makeup = kMakeupPole * makeup + target;
            const double u = std::fabs(x * e);
            const double w = 100.0 * e * x;
            const double y = x * ((1.0 - e) + makeup * e * (u + c + 1.0) / (u * c + 1.0 + w * w * 0.0001));
            return static_cast<float>(y);
        }

        void store() const { owner.makeup = makeup; }

    private:
        OverdriveStage& owner;
        float e = 0.0f;
        double c = 0.0;
        double target = 0.0;
        double makeup;
    };

private:
    static constexpr double kMakeupPole = 0.999;
    static constexpr double kMakeupStep = 0.001; // 1 - pole, so the state settles at the power of ten

    float drive = 0.0f;
    float mix = 1.0f;
    double makeup = 0.0; // follows the drive's make-up target with a 1000-sample time constant
    OnePoleSmoother driveSmoother;
    OnePoleSmoother mixSmoother;
};

} // namespace scorchwire
