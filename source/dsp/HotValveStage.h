#pragma once

#include "dsp/OnePoleSmoother.h"

#include <cmath>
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

    // One call of process() taken apart (see DistortionKernel.h).
    class Run {
    public:
        explicit Run(HotValveStage& stage);

        float step(float x)
        {
            HotValveStage& s = owner;
            const float m = static_cast<float>(s.mixSmoother.step(s.mix));
            const float dry = (1.0f - m) * x;
            s.levelDb = kStatePole * s.levelDb + k1;
            s.biasState = kStatePole * s.biasState + k2;
            if (!(s.levelDb == s.shapedLevelDb && s.biasState == s.shapedBias))
                s.updateShape();
            const double u = x * s.gain;
            const double p = s.positiveScale * u;
            const float y = static_cast<float>(valveCurve(u, p, s.spread));
            return y * (m * s.gc) + dry;
        }

        void store() const {}

    private:
        HotValveStage& owner;
        double k1;
        double k2;
    };

private:
    static constexpr double kNoState = std::numeric_limits<double>::quiet_NaN();
    static constexpr double kStatePole = 0.99;
    static constexpr double kOutputScale = 0.7692307692307692; // 1 / 1.3
    // Largest exponent evaluated directly; beyond it e^u would overflow (and inf/inf give NaN), so
    // numerator and denominator are both scaled by e^-|u|. With the fixed bias, s >= 1 and
    // |p| <= |u|.
    static constexpr double kExpSafeLimit = 700.0;

    static double valveCurve(double u, double p, double s)
    {
        if (std::fabs(u) * s <= kExpSafeLimit) {
            // e^-u as 1 / e^u: the sum cannot cancel, so this moves the denominator by at most one
            // unit in the last place of the double, and saves an exponential per sample.
            const double grow = std::exp(u);
            return (std::exp(p) - std::exp(-u * s)) * kOutputScale / ((grow + 1.0 / grow) * s);
        }
        const double scale = std::fabs(u);
        return (std::exp(p - scale) - std::exp(-u * s - scale)) * kOutputScale
               / ((std::exp(u - scale) + std::exp(-u - scale)) * s);
    }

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
