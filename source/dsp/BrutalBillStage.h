#pragma once

#include "dsp/HighPass3.h"
#include "dsp/OnePoleSmoother.h"

#include <array>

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

private:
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
