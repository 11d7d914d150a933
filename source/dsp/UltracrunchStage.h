#pragma once

namespace scorchwire {

// "Ultracrunch": passes the input untouched until the amplified input leaves the threshold
// window, then jumps to the threshold.
class UltracrunchStage {
public:
    void setParam1(float v) { gainRoot = static_cast<float>(0.3 * v + 0.11); }  // drive
    void setParam2(float v) { threshold = static_cast<float>(0.4 * v + 0.2); } // threshold
    static constexpr bool kOversampled = true;
    void prepare(double /*hostRate*/) {} // nothing depends on the rate

    void process(float* buffer, int n);

    // One call of process() taken apart (see DistortionKernel.h).
    class Run {
    public:
        explicit Run(const UltracrunchStage& stage)
            : k(stage.gainRoot * stage.gainRoot * 1000.0f * stage.gainRoot), t(stage.threshold)
        {
        }

        float step(float x) const
        {
            const float v = k * x;
            const float out = v > t ? t : (v < -t ? -t : x);
            return out * kOutputGain;
        }

        void store() const {}

    private:
        float k;
        float t;
    };

private:
    static constexpr float kOutputGain = 0.5f;

    float gainRoot = 0.11f; // cube root of the amplification / 10
    float threshold = 0.25f;
};

} // namespace scorchwire
