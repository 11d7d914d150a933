#pragma once

#include "dsp/QuadrafuzzStage.h"

namespace scorchwire {

// Quadrafuzz as one of the engine's nine algorithm blocks: the drive and the four band drives
// reach the stage's controls; it has no second control and oversamples by itself.
class QuadrafuzzKernel {
public:
    static constexpr bool kOversampled = false; // eight times, inside the stage
    static constexpr int kBandCount = QuadrafuzzStage::kBandCount;

    void setParam1(float v) { stage.setControl(QuadrafuzzStage::kDriveControl, v); }
    void setParam2(float /*unused*/) {}
    // band 0 ... 3, from low to high
    void setBandDrive(int band, float v) { stage.setControl(QuadrafuzzStage::kLowDriveControl + band, v); }
    void prepare(double /*hostRate*/) {} // works as if the host ran at 44.1 kHz
    void process(float* buffer, int n) { stage.process(buffer, buffer, n); }

    // One call of process() taken apart (see dsp/DistortionKernel.h), with the bands in two pairs
    // of lanes (Run) or in one vector of four for wide registers (WideRun); each sample may also be
    // taken apart, as QuadrafuzzStage's runs offer it.
    template <typename StageRun>
    class RunOf {
    public:
        static constexpr int kQuarters = StageRun::kQuarters;

        explicit RunOf(QuadrafuzzKernel& kernel) : run(kernel.stage) {}
        float step(float x) { return run.step(x); }
        void begin(float x) { run.begin(x); }
        void quarter(int j) { run.quarter(j); }
        float end() { return run.end(); }
        void store() { run.store(); }

    private:
        StageRun run;
    };
    using Run = RunOf<QuadrafuzzStage::Run>;
    using WideRun = RunOf<QuadrafuzzStage::WideRun>;

private:
    QuadrafuzzStage stage;
};

} // namespace scorchwire
