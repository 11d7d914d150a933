#pragma once

#include "dsp/DiodeClipperModel.h"
#include "dsp/HighPass3.h"
#include "dsp/KernelRates.h"
#include "dsp/OnePoleSmoother.h"

namespace scorchwire {

// "Clip Inferno": a high-passed hard pre-clipper feeding the diode clipper circuit.
class ClipInfernoStage {
public:
    ClipInfernoStage();

    void setParam1(float v) { drive = v; }                 // drive
    void setParam2(float v) { diodeClipper.setScream(v); } // scream
    static constexpr bool kOversampled = true;
    // Host rate; the smoothers run at the oversampled rate.
    void setSampleRate(int fs);
    void prepare(double hostRate) { setSampleRate(static_cast<int>(hostRate)); }

    // Pre-clipper, then the diode clipper over the same buffer.
    void process(float* buffer, int n);
    // Both channels at once, with the same results as left.process(leftBuffer, n) and
    // right.process(rightBuffer, n): the diode circuits run side by side in SIMD lanes.
    static void processPair(ClipInfernoStage& left, ClipInfernoStage& right, float* leftBuffer,
                            float* rightBuffer, int n);
    // The pre-clipper alone; its output stays within +-0.2.
    void preClip(float* buffer, int n);

    float level() const { return diodeClipper.level(); }

private:
    int rate = static_cast<int>(kDesignRate);
    float drive = 0.0f;
    HighPass3 highPass;
    OnePoleSmoother driveSmoother;
    DiodeClipperModel diodeClipper; // owns the scream control and its smoother
};

} // namespace scorchwire
