#pragma once

#include "dsp/KernelRates.h"
#include "dsp/SimdLanes.h"

#include <cstddef>
#include <vector>

namespace scorchwire {

// Designs the all-pass coefficients of a polyphase half-band IIR filter: stop-band attenuation
// in dB, transition width as a fraction of the doubled rate (0 < width < 0.5). Returns
// (order - 1) / 2 coefficients, evenly indexed ones for path 0 and odd ones for path 1.
std::vector<double> designHalfBandAllpass(double attenuationDb, double transitionWidth);

template <int NumCoefficients> class HalfBandAllpassPaths;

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

    friend class HalfBandAllpassPaths<NumCoefficients>;

    float coefficient[NumCoefficients] = {};
    float inputMemory[NumCoefficients] = {};
    float outputMemory[NumCoefficients] = {};
};

// Lane 0 carries path 0, lane 1 path 1, the others are unused.
typedef FloatLanes AllpassLanes;

// A stage's two paths side by side in SIMD lanes, with its memories held in registers for a run
// of samples: load a stage, run it, store it back. Section 2j of path 0 and section 2j + 1 of path
// 1 share lanes; each lane does exactly the arithmetic of the stage's own paths, so the results
// are the same.
template <int NumCoefficients>
class HalfBandAllpassPaths {
public:
    explicit HalfBandAllpassPaths(const HalfBandAllpassStage<NumCoefficients>& stage)
    {
        for (int j = 0; j < kPairs; ++j) {
            coefficient[j] = AllpassLanes{stage.coefficient[2 * j], stage.coefficient[2 * j + 1], 0.0f, 0.0f};
            inputMemory[j] = AllpassLanes{stage.inputMemory[2 * j], stage.inputMemory[2 * j + 1], 0.0f, 0.0f};
            outputMemory[j] = AllpassLanes{stage.outputMemory[2 * j], stage.outputMemory[2 * j + 1], 0.0f, 0.0f};
        }
        if (kUnpaired) {
            unpairedCoefficient = stage.coefficient[NumCoefficients - 1];
            unpairedInput = stage.inputMemory[NumCoefficients - 1];
            unpairedOutput = stage.outputMemory[NumCoefficients - 1];
        }
    }

    void store(HalfBandAllpassStage<NumCoefficients>& stage) const
    {
        for (int j = 0; j < kPairs; ++j) {
            for (int lane = 0; lane < 2; ++lane) {
                stage.inputMemory[2 * j + lane] = inputMemory[j][lane];
                stage.outputMemory[2 * j + lane] = outputMemory[j][lane];
            }
        }
        if (kUnpaired) {
            stage.inputMemory[NumCoefficients - 1] = unpairedInput;
            stage.outputMemory[NumCoefficients - 1] = unpairedOutput;
        }
    }

    // Lane 0 is path 0's input, lane 1 path 1's; returns both paths' outputs in the same lanes.
    AllpassLanes run(AllpassLanes x)
    {
        // Unrolled so that the memories stay in registers across samples.
#pragma GCC unroll 8
        for (int j = 0; j < kPairs; ++j) {
            const AllpassLanes y = (x - outputMemory[j]) * coefficient[j] + inputMemory[j];
            inputMemory[j] = x;
            outputMemory[j] = y;
            x = y;
        }
        if (kUnpaired) {
            // An odd count leaves the last (even-indexed) section to path 0 alone.
            const float y = (x[0] - unpairedOutput) * unpairedCoefficient + unpairedInput;
            unpairedInput = x[0];
            unpairedOutput = y;
            x[0] = y;
        }
        return x;
    }

    // One sample in, two samples out at twice the rate, as HalfBandAllpassStage::upsample.
    AllpassLanes upsample(float x) { return run(AllpassLanes{x, x, 0.0f, 0.0f}); }

    // As HalfBandAllpassStage::downsample.
    float downsample(float first, float second)
    {
        const AllpassLanes y = run(AllpassLanes{second, first, 0.0f, 0.0f});
        return 0.5f * (y[0] + y[1]);
    }

private:
    static constexpr int kPairs = NumCoefficients / 2;
    static constexpr bool kUnpaired = NumCoefficients % 2 == 1;

    AllpassLanes coefficient[kPairs];
    AllpassLanes inputMemory[kPairs];
    AllpassLanes outputMemory[kPairs];
    float unpairedCoefficient = 0.0f;
    float unpairedInput = 0.0f;
    float unpairedOutput = 0.0f;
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

// The filter states of every channel of a 4x up- or downsampler.
class OversamplingChannels {
public:
    // Designs new channels and clears every channel's memories. Allocates: not for the audio thread.
    void setChannels(int count);
    int channels() const { return channelCount; }

    // Clears the memories of every channel; the coefficients stay.
    void reset();

protected:
    // Runs body(steep, relaxed) over the channel's two half-band paths and keeps their new
    // memories; a channel outside 0 .. channels() - 1 runs nothing.
    template <typename Body>
    void withPaths(int channel, Body&& body)
    {
        if (channel < 0 || channel >= channelCount)
            return;
        OversamplingChannel& state = states[static_cast<std::size_t>(channel)];
        HalfBandAllpassPaths<OversamplingChannel::kSteepCoefficients> steep(state.steep);
        HalfBandAllpassPaths<OversamplingChannel::kRelaxedCoefficients> relaxed(state.relaxed);
        body(steep, relaxed);
        steep.store(state.steep);
        relaxed.store(state.relaxed);
    }

private:
    std::vector<OversamplingChannel> states;
    int channelCount = 0;
};

// The engine's chunk and the caller-owned scratch that holds it at four times the rate.
constexpr int kOversamplingMaxChunk = 64;
constexpr int kOversamplingScratchSize = kKernelOversampling * kOversamplingMaxChunk;

} // namespace scorchwire
