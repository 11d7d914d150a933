#include "engine/AbsorptionSection.h"

#include <algorithm>

namespace scorchwire {

namespace {

constexpr double kSmoothMs = 100.0;

} // namespace

void AbsorptionSection::prepare(double sampleRate)
{
    smoother.init(kSmoothMs, sampleRate);
    for (ResonantLowpass4& f : filter)
        f.reset();
}

void AbsorptionSection::process(float amount, float* left, float* right, int32_t n)
{
    const bool stereo = left != right;
    const float open = 1.0f - amount;
    for (int32_t i = 0; i < n; ++i) {
        const double a = smoother.step(open);
        const float g = std::clamp(static_cast<float>(a * a), 0.1f, 1.0f);
        left[i] = filter[0].process(ResonantLowpass4::kLowpass, left[i], g, 0.0f);
        if (stereo)
            right[i] = filter[1].process(ResonantLowpass4::kLowpass, right[i], g, 0.0f);
    }
}

} // namespace scorchwire
