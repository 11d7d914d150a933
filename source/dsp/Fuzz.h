#pragma once

#include "dsp/CurveTables.h"
#include "dsp/KernelRates.h"

#include <limits>

namespace scorchwire {

// "TurboFuzz": a discretised transistor fuzz circuit. A fifth-order input network whose
// coefficients follow the two controls, then three identical transistor stages (a static curve
// each) joined by fixed coupling filters, and a DC-blocking output. Coefficients are fixed for
// 44100 Hz whatever the host rate.
class Fuzz {
public:
    void setParam1(float v) { drive = 0.92f * v; }                           // drive
    void setParam2(float v) { gain = static_cast<float>(0.75 * v + 0.25); } // gain

    static constexpr bool kOversampled = false;
    // Clears every state; must run before the first process.
    void reset();
    void prepare(double /*hostRate*/) { reset(); } // the circuit runs at its own rate
    void process(float* buffer, int n);

    // One call of process() taken apart (see DistortionKernel.h); the circuit has no per-call
    // set-up, and its state stays in the block.
    class Run {
    public:
        explicit Run(Fuzz& circuit) : fuzz(circuit) {}
        float step(float x) { return static_cast<float>(fuzz.processSample(x)); }
        void store() const {}

    private:
        Fuzz& fuzz;
    };

private:
    static constexpr int kNetworkOrder = 5;
    static constexpr int kStages = 3;

    struct Stage {
        double e1 = 0.0, e2 = 0.0; // E[n-1], E[n-2]: band-pass filtered input
        double f1 = 0.0;           // F[n-1]: bias feedback
        double l1 = 0.0, l2 = 0.0; // L[n-1], L[n-2]: stage output
    };
    struct Coupling {
        double r1 = 0.0; // DC-blocked stage output, previous sample
        double y1 = 0.0; // low-passed input of the next stage, previous sample
    };

    static constexpr double kControlPole = 0.993;
    static constexpr double kControlStep = 0.007000000000000006; // 1 - kControlPole
    // Coupling into the first stage.
    static constexpr double kInputCouplingGain = 1809227167.3649201;
    // One-pole low-pass feeding each stage.
    static constexpr double kLowPassGain = 0.9302847925323914;
    static constexpr double kLowPassPole = 0.8605695850647829;
    // Stage band-pass and bias feedback.
    static constexpr double kStageA1 = 1.8405051250752198;
    static constexpr double kStageA2 = 0.8612942439318627;
    static constexpr double kStageGain = 0.9254498422517706;
    static constexpr double kBiasGain = 0.0001644092801061577;
    static constexpr double kBiasPole = 0.9878215348069512;
    static constexpr double kBiasOffset = 3.571981;
    static constexpr double kQuiescentOffset = 117.70440740740739;
    // DC-blocking high-pass after each stage.
    static constexpr double kDcBlockGain = 5.5087829629836966e-05;
    static constexpr double kDcBlockSlope = 452.8207471230518;
    static constexpr double kDcBlockPole = 0.9955929736296131;

    static double dcBlock(double l, double lPrev, double outPrev)
    {
        return kDcBlockGain * (kDcBlockSlope * l - kDcBlockSlope * lPrev) + kDcBlockPole * outPrev;
    }

    double processSample(double x)
    {
        fs = kControlPole * fs + kControlStep * (1.0 - drive);
        gs = kControlPole * gs + kControlStep * (1.0 - gain);

        // Input network.
        if (!(fs == networkFs && gs == networkGs))
            updateNetwork();
        const double u = networkU;
        double feedback = 0.0;
        for (int k = 1; k <= kNetworkOrder; ++k)
            feedback += feedbackCoefficient[k] * v[k - 1];
        const double v0 = x - u * feedback;
        double sum = 0.0;
        for (int k = 0; k <= kNetworkOrder; ++k)
            sum += numeratorCoefficient[k] * (k == 0 ? v0 : v[k - 1]);
        const double b = u * sum;
        for (int k = kNetworkOrder - 1; k > 0; --k)
            v[k] = v[k - 1];
        v[0] = v0;

        double y = kInputCouplingGain * (b + bPrev) - kLowPassPole * dPrev;
        bPrev = b;
        dPrev = y;

        // Three transistor stages, each but the last coupled to the next by a DC block and a
        // low-pass.
        double out = 0.0;
        for (int j = 0; j < kStages; ++j) {
            Stage& st = stages[j];
            const double e = y - kStageA1 * st.e1 - kStageA2 * st.e2;
            const double f = kBiasGain * (st.l1 + st.l2) + kBiasPole * st.f1;
            const double l = stageCurve.lookup(f - kBiasOffset + kStageGain * (e + 2.0 * st.e1 + st.e2))
                             - kQuiescentOffset;
            const double lPrev = st.l1;
            st.e2 = st.e1;
            st.e1 = e;
            st.f1 = f;
            st.l2 = st.l1;
            st.l1 = l;
            if (j + 1 < kStages) {
                Coupling& cp = couplings[j];
                const double r = dcBlock(l, lPrev, cp.r1);
                y = kLowPassGain * (r + cp.r1) - kLowPassPole * cp.y1;
                cp.r1 = r;
                cp.y1 = y;
            } else {
                out = dcBlock(l, lPrev, outPrev);
                outPrev = out;
            }
        }
        return out;
    }
    // The input network's coefficients for the current fs and gs.
    void updateNetwork();

    float drive = 0.5f;
    float gain = 0.9f;
    double c = kDesignRate; // circuit rate the coefficients are evaluated at
    double fs = 0.0; // smoothed 1 - drive
    double gs = 0.0; // smoothed 1 - gain
    double v[kNetworkOrder] = {}; // input network history, v[0] = v[n-1]
    double bPrev = 0.0;
    double dPrev = 0.0;
    Stage stages[kStages];
    Coupling couplings[kStages - 1];
    double outPrev = 0.0;
    CurveReader stageCurve{fuzzStageCurve};

    // Input network coefficients for the (fs, gs) pair they were computed from: both controls
    // settle, so the polynomials and the division are evaluated only while they move.
    double networkFs = std::numeric_limits<double>::quiet_NaN();
    double networkGs = std::numeric_limits<double>::quiet_NaN();
    double networkU = 0.0;                        // 1 / normaliser
    double feedbackCoefficient[kNetworkOrder + 1] = {}; // index 1 ... 5 used
    double numeratorCoefficient[kNetworkOrder + 1] = {};
};

} // namespace scorchwire
