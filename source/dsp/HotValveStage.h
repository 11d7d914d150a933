#pragma once

#include "dsp/OnePoleSmoother.h"

#include <limits>

namespace scorchwire {

// "Hot Valve": an asymmetric exponential tube-like transfer with drive-dependent gain
// compensation and a dry/wet blend.
class HotValveStage {
public:
    HotValveStage();

    void setParam1(float v) { drive = v; } // drive
    void setParam2(float v) { mix = v; }   // dry/wet
    static constexpr bool kOversampled = true;
    void setSampleRate(int fs);
    void prepare(double hostRate) { setSampleRate(static_cast<int>(hostRate)); }

    void process(float* buffer, int n);

private:
    static constexpr double kNoState = std::numeric_limits<double>::quiet_NaN();

    void updateShape();

    float gc = 1.0f; // gain compensation for the current drive
    float drive = 0.0f;
    float mix = 0.5f;
    OnePoleSmoother driveSmoother;
    OnePoleSmoother mixSmoother;
    double levelDb = 0.0;   // input gain in dB, settles at 32 drive + 3
    double biasState = 0.0; // settles at the (fixed) bias

    // The curve's gain terms for the last (level, bias) pair: both states settle, so the power of
    // ten and the divisions by it are computed only when one of them moves. NaN: none yet.
    double shapedLevelDb = kNoState;
    double shapedBias = kNoState;
    double gain = 1.0;
    double spread = 1.0;        // s of the curve
    double positiveScale = 1.0; // p / u of the curve
};

} // namespace scorchwire
