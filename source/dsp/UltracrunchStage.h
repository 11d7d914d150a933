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

private:
    float gainRoot = 0.11f; // cube root of the amplification / 10
    float threshold = 0.25f;
};

} // namespace scorchwire
