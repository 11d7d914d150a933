#pragma once

#include "dsp/OnePoleSmoother.h"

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

private:
    float drive = 0.0f;
    float mix = 1.0f;
    double makeup = 0.0; // follows the drive's make-up target with a 1000-sample time constant
    OnePoleSmoother driveSmoother;
    OnePoleSmoother mixSmoother;
};

} // namespace scorchwire
