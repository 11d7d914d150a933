/*
 * Feeds the displays from the audio thread. Every output sample pair goes into the scope ring.
 * Each channel's largest magnitude over the block is stored as a relaxed atomic, replacing the
 * previous block's peak.
 */
#include "engine/DisplayTaps.h"

#include <algorithm>

namespace scorchwire {

DisplayTaps::DisplayTaps()
{
    for (auto& p : peaks)
        p.store(0.0f, std::memory_order_relaxed);
}

void DisplayTaps::tap(const float* left, const float* right, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        scope.push(left[i], right[i]);
    const float* channels[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        float mx = 0.0f;
        // Both start at zero, so an empty block publishes 0. Samples -0.8 and 0.5 give a peak of
        // 0.8.
        float mn = -0.0f;
        for (int32_t i = 0; i < n; ++i) {
            mx = std::max(mx, channels[c][i]);
            mn = std::min(mn, channels[c][i]);
        }
        peaks[c].store(std::max(-mn, mx), std::memory_order_relaxed);
    }
}

} // namespace scorchwire
