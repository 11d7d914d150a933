#pragma once

#include "dsp/DiodeClipperModel.h"
#include "dsp/HighPass3.h"
#include "dsp/KernelRates.h"
#include "dsp/OnePoleSmoother.h"
#include "dsp/SimdLanes.h"

#include <algorithm>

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
    // The pre-clipper alone; its output stays within +-0.2.
    void preClip(float* buffer, int n);

    float level() const { return diodeClipper.level(); }

    class Run;
    class PairRun;

private:
    static constexpr float kClipLevel = 0.8f;
    static constexpr float kPreClipOutputGain = 0.25f;

    // The pre-clipper's set-up for one call: its gain and high-pass coefficient.
    struct PreClipCall {
        float gain;
        double k;
    };
    PreClipCall beginPreClip();
    static float preClipSample(const PreClipCall& call, HighPass3& highPass, float x)
    {
        const float h = static_cast<float>(highPass.process(call.k, x));
        return std::clamp(h * call.gain, -kClipLevel, kClipLevel) * kPreClipOutputGain;
    }

    int rate = static_cast<int>(kDesignRate);
    float drive = 0.0f;
    HighPass3 highPass;
    OnePoleSmoother driveSmoother;
    DiodeClipperModel diodeClipper; // owns the scream control and its smoother
};

// One call of process() taken apart (see DistortionKernel.h).
class ClipInfernoStage::Run {
public:
    explicit Run(ClipInfernoStage& stage)
        : owner(stage), call(stage.beginPreClip()), highPass(stage.highPass), circuit(stage.diodeClipper)
    {
    }

    float step(float x) { return static_cast<float>(circuit.step(preClipSample(call, highPass, x))); }

    void store() const
    {
        owner.highPass = highPass;
        circuit.store();
    }

private:
    ClipInfernoStage& owner;
    PreClipCall call;
    HighPass3 highPass;
    DiodeClipperModel::Run<double> circuit;
};

// Both channels' calls at once (left in lane 0, right in lane 1), with the same results as a Run of
// each: the pre-clippers' high-passes and the diode circuits run side by side in SIMD lanes.
class ClipInfernoStage::PairRun {
public:
    PairRun(ClipInfernoStage& left, ClipInfernoStage& right)
        : callLeft(left.beginPreClip()), callRight(right.beginPreClip()), highPass(left.highPass, right.highPass),
          circuit(left.diodeClipper, right.diodeClipper)
    {
    }

    FloatLanes step(FloatLanes x) { return output(circuit.back(circuit.front(preClip(x)))); }

    // The four values of one host sample (lanes 0 and 1), taken through the pre-clipper, the two
    // halves of the circuit's front and its back as a pipeline over the values: quarter j runs
    // the pre-clipper on current[j], the front's first half on the value before, its second half on
    // the one before that and the back on the one before that again, reaching into previous (the
    // host sample before, run by this PairRun) for the first quarters. Each stage still takes the
    // values in order, so the results are those of step(); the stages' long chains overlap instead
    // of queueing. After quarter 3, previous holds its results; finish() completes current when it
    // is the last sample of the call.
    void quarter(FloatLanes (&current)[4], FloatLanes (&previous)[4], int j)
    {
        // Slot q holds value q's stage result of this host sample once written, of the one before
        // until then; each is read before it is written again.
        clipped[j] = preClip(current[j]);
        if (j >= 1)
            half[j - 1] = circuit.frontStart(clipped[j - 1]);
        else if (started)
            half[3] = circuit.frontStart(clipped[3]);
        if (j >= 2)
            ae[j - 2] = circuit.frontEnd(half[j - 2]);
        else if (started)
            ae[j + 2] = circuit.frontEnd(half[j + 2]);
        if (j == 3)
            current[0] = output(circuit.back(ae[0]));
        else if (started)
            previous[j + 1] = output(circuit.back(ae[j + 1]));
        if (j == 3)
            started = true;
    }

    void finish(FloatLanes (&last)[4])
    {
        if (!started)
            return;
        half[3] = circuit.frontStart(clipped[3]);
        ae[2] = circuit.frontEnd(half[2]);
        ae[3] = circuit.frontEnd(half[3]);
        for (int q = 1; q < 4; ++q)
            last[q] = output(circuit.back(ae[q]));
        started = false;
    }

    void store() const
    {
        highPass.store();
        circuit.store();
    }

private:
    typedef float FloatPair __attribute__((vector_size(8)));

    DoublePair preClip(FloatLanes x)
    {
        const DoublePair h = highPass.process(DoublePair{callLeft.k, callRight.k},
                                              __builtin_convertvector(__builtin_shufflevector(x, x, 0, 1), DoublePair));
        const FloatPair driven = __builtin_convertvector(h, FloatPair) * FloatPair{callLeft.gain, callRight.gain};
        const FloatPair low = {-kClipLevel, -kClipLevel};
        const FloatPair high = {kClipLevel, kClipLevel};
        // As std::clamp per lane.
        const FloatPair clipped = (driven < low ? low : (high < driven ? high : driven)) * kPreClipOutputGain;
        return __builtin_convertvector(clipped, DoublePair);
    }

    static FloatLanes output(DoublePair y)
    {
        const FloatPair single = __builtin_convertvector(y, FloatPair);
        return __builtin_shufflevector(single, single, 0, 1, 0, 1);
    }

    PreClipCall callLeft;
    PreClipCall callRight;
    HighPass3Pair highPass;
    DiodeClipperModel::Run<DoublePair> circuit;
    // The stages' results waiting for the next stage, per value of a host sample.
    DoublePair clipped[4];
    DiodeClipperModel::Run<DoublePair>::FrontHalf half[4];
    DoublePair ae[4];
    bool started = false;
};

} // namespace scorchwire
