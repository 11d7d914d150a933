#pragma once

#include "dsp/HighPass3.h"
#include "dsp/KernelRates.h"
#include "dsp/OnePoleSmoother.h"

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

private:
    double rate = kDesignRate;
    float drive = 0.5f;
    double tuneCoefficient = 0.0035756751894950867; // high-pass coefficient at the design rate
    OnePoleSmoother driveSmoother;
    HighPass3 highPass;
};

} // namespace scorchwire
