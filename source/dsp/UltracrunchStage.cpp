#include "dsp/UltracrunchStage.h"

namespace scorchwire {

namespace {
constexpr float kOutputGain = 0.5f;
} // namespace

void UltracrunchStage::process(float* buffer, int n)
{
    const float k = gainRoot * gainRoot * 1000.0f * gainRoot;
    const float t = threshold;
    for (int i = 0; i < n; ++i) {
        const float x = buffer[i];
        const float v = k * x;
        const float out = v > t ? t : (v < -t ? -t : x);
        buffer[i] = out * kOutputGain;
    }
}

} // namespace scorchwire
