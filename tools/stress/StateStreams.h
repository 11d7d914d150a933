#pragma once

#include "StressHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// What the state checks of both formats share: damaged state streams, the well-formedness of
// what a plug-in saves, and the level of music through an instance.
namespace scorchwire::stress {

// Exactly what the processor-state codec writes.
bool wellFormed(const std::vector<uint8_t>& bytes);

std::vector<uint8_t> randomBytes(Random& random, size_t size);

// A state stream that a damaged project or a hostile host may hand over.
std::vector<uint8_t> damagedState(Random& random, const std::vector<uint8_t>& valid);

// After damaged states and a good one: finite output, and not silent where a fresh instance
// (referenceRms) is audible.
void judgeRecovery(double rms, bool finite, double referenceRms, CheckResult& result);

// The RMS of the left output for music through the instance (anything with process(in, out, n)),
// over the second half of the samples, after smoothers and fades have settled.
template <typename Plugin>
double musicRms(Plugin& plugin, const CheckSetup& setup, int64_t samples, bool& finite)
{
    AudioBuffers buffers(setup.maxBlock);
    MusicSource music(setup.sampleRate, setup.seed);
    double sum = 0.0;
    int64_t counted = 0;
    finite = true;
    for (int64_t done = 0; done < samples;) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(setup.maxBlock, samples - done));
        music.fill(buffers.in[0], buffers.in[1], n);
        plugin.process(buffers.in, buffers.out, n);
        for (int32_t i = 0; i < n; ++i) {
            finite = finite && std::isfinite(buffers.out[0][i]);
            if (done + i >= samples / 2) {
                sum += static_cast<double>(buffers.out[0][i]) * buffers.out[0][i];
                ++counted;
            }
        }
        done += n;
    }
    return counted ? std::sqrt(sum / static_cast<double>(counted)) : 0.0;
}

} // namespace scorchwire::stress
