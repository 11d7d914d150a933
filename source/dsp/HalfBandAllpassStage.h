#pragma once

#include <cstddef>
#include <vector>

namespace scorchwire {

// Designs the all-pass coefficients of a polyphase half-band IIR filter: stop-band attenuation
// in dB, transition width as a fraction of the doubled rate (0 < width < 0.5). Returns
// (order - 1) / 2 coefficients, evenly indexed ones for path 0 and odd ones for path 1.
std::vector<double> designHalfBandAllpass(double attenuationDb, double transitionWidth);

// A 2x rate change: two parallel chains of first-order all-pass sections.
template <int NumCoefficients>
class HalfBandAllpassStage {
public:
    static constexpr int kNumCoefficients = NumCoefficients;

    // Takes the first NumCoefficients designed values; the memories are not touched.
    void setCoefficients(const std::vector<double>& designed)
    {
        for (int i = 0; i < NumCoefficients && i < static_cast<int>(designed.size()); ++i)
            coefficient[i] = static_cast<float>(designed[static_cast<std::size_t>(i)]);
    }

    void clear()
    {
        for (int i = 0; i < NumCoefficients; ++i) {
            inputMemory[i] = 0.0f;
            outputMemory[i] = 0.0f;
        }
    }

    // One sample in, two samples out at twice the rate (each path has unit gain).
    void upsample(float x, float& first, float& second)
    {
        first = runPath(0, x);
        second = runPath(1, x);
    }

    // Two samples at twice the rate in, one sample out.
    float downsample(float first, float second)
    {
        return 0.5f * (runPath(0, second) + runPath(1, first));
    }

private:
    float runPath(int firstSection, float x)
    {
        for (int i = firstSection; i < NumCoefficients; i += 2) {
            const float y = (x - outputMemory[i]) * coefficient[i] + inputMemory[i];
            inputMemory[i] = x;
            outputMemory[i] = y;
            x = y;
        }
        return x;
    }

    float coefficient[NumCoefficients] = {};
    float inputMemory[NumCoefficients] = {};
    float outputMemory[NumCoefficients] = {};
};

// The filter state of one channel of the 4x converters: a steep stage next to the base rate
// and a relaxed one at the 2x/4x boundary.
struct OversamplingChannel {
    static constexpr int kSteepCoefficients = 8;
    static constexpr int kRelaxedCoefficients = 3;

    HalfBandAllpassStage<kSteepCoefficients> steep;
    HalfBandAllpassStage<kRelaxedCoefficients> relaxed;

    void design();
    void clear()
    {
        steep.clear();
        relaxed.clear();
    }
};

constexpr int kOversamplingFactor = 4;
// The engine's chunk and the caller-owned scratch that holds it at four times the rate.
constexpr int kOversamplingMaxChunk = 64;
constexpr int kOversamplingScratchSize = kOversamplingFactor * kOversamplingMaxChunk;

} // namespace scorchwire
