#pragma once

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

    double processSample(double x);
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

    // Input network coefficients for the (fs, gs) pair they were computed from: both controls
    // settle, so the polynomials and the division are evaluated only while they move.
    double networkFs = std::numeric_limits<double>::quiet_NaN();
    double networkGs = std::numeric_limits<double>::quiet_NaN();
    double networkU = 0.0;                        // 1 / normaliser
    double feedbackCoefficient[kNetworkOrder + 1] = {}; // index 1 ... 5 used
    double numeratorCoefficient[kNetworkOrder + 1] = {};
};

} // namespace scorchwire
