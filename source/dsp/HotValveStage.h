#pragma once

#include "dsp/OnePoleSmoother.h"

namespace scorchwire {

// "Hot Valve": an asymmetric exponential tube-like transfer with drive-dependent gain
// compensation and a dry/wet blend.
class HotValveStage {
public:
    HotValveStage();

    void setParam1(float v) { drive = v; } // drive
    void setParam2(float v) { mix = v; }   // dry/wet
    bool isOversampled() const { return oversampled; }
    void setSampleRate(int fs);

    void process(float* buffer, int n);

private:
    bool oversampled = true;
    float gc = 1.0f; // gain compensation for the current drive
    float drive = 0.0f;
    float mix = 0.5f;
    OnePoleSmoother driveSmoother;
    OnePoleSmoother mixSmoother;
    double levelDb = 0.0;   // input gain in dB, settles at 32 drive + 3
    double biasState = 0.0; // settles at the (fixed) bias
};

} // namespace scorchwire
