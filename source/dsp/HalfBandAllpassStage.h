#pragma once

#include "dsp/KernelRates.h"
#include "dsp/SimdLanes.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

    template <int, int>
    friend class HalfBandAllpassPaths;

    float coefficient[NumCoefficients] = {};
    float inputMemory[NumCoefficients] = {};
    float outputMemory[NumCoefficients] = {};
};

// Lanes 0 and 1 carry paths 0 and 1 of the first channel, lanes 2 and 3 those of the second
// channel (unused with one channel).
typedef FloatLanes AllpassLanes;

// A stage's two paths side by side in SIMD lanes, for one channel or for two channels at once, with
// the memories held in registers for a run of samples: load the stages, run them, store them back.
// Section 2j of path 0 and section 2j + 1 of path 1 share lanes; each lane does exactly the
// arithmetic of the stage's own paths, so the results are the same.
template <int NumCoefficients, int Channels = 1>
class HalfBandAllpassPaths {
    static_assert(Channels == 1 || Channels == 2, "one or two channels");

public:
    // One channel.
    explicit HalfBandAllpassPaths(const HalfBandAllpassStage<NumCoefficients>& stage)
        : HalfBandAllpassPaths(std::array<const HalfBandAllpassStage<NumCoefficients>*, 1>{&stage}.data())
    {
        static_assert(Channels == 1, "one stage per channel");
    }

    // stages[0 .. Channels - 1]; every stage has the same coefficients.
    explicit HalfBandAllpassPaths(const HalfBandAllpassStage<NumCoefficients>* const* stages)
    {
        const HalfBandAllpassStage<NumCoefficients>& a = *stages[0];
        const HalfBandAllpassStage<NumCoefficients>& b = *stages[Channels - 1];
        for (int j = 0; j < kPairs; ++j) {
            coefficient[j] = AllpassLanes{a.coefficient[2 * j], a.coefficient[2 * j + 1], b.coefficient[2 * j], b.coefficient[2 * j + 1]};
            inputMemory[j] = AllpassLanes{a.inputMemory[2 * j], a.inputMemory[2 * j + 1], b.inputMemory[2 * j], b.inputMemory[2 * j + 1]};
            outputMemory[j] = AllpassLanes{a.outputMemory[2 * j], a.outputMemory[2 * j + 1], b.outputMemory[2 * j], b.outputMemory[2 * j + 1]};
        }
        if (kUnpaired) {
            constexpr int last = NumCoefficients - 1;
            unpairedCoefficient = AllpassLanes{a.coefficient[last], 0.0f, b.coefficient[last], 0.0f};
            unpairedInput = AllpassLanes{a.inputMemory[last], 0.0f, b.inputMemory[last], 0.0f};
            unpairedOutput = AllpassLanes{a.outputMemory[last], 0.0f, b.outputMemory[last], 0.0f};
        }
    }

    void store(HalfBandAllpassStage<NumCoefficients>& stage) const
    {
        static_assert(Channels == 1, "one stage per channel");
        HalfBandAllpassStage<NumCoefficients>* const stages[1] = {&stage};
        store(stages);
    }

    void store(HalfBandAllpassStage<NumCoefficients>* const* stages) const
    {
        for (int c = 0; c < Channels; ++c) {
            HalfBandAllpassStage<NumCoefficients>& stage = *stages[c];
            for (int j = 0; j < kPairs; ++j) {
                for (int path = 0; path < 2; ++path) {
                    stage.inputMemory[2 * j + path] = inputMemory[j][2 * c + path];
                    stage.outputMemory[2 * j + path] = outputMemory[j][2 * c + path];
                }
            }
            if (kUnpaired) {
                stage.inputMemory[NumCoefficients - 1] = unpairedInput[2 * c];
                stage.outputMemory[NumCoefficients - 1] = unpairedOutput[2 * c];
            }
        }
    }

    // Lane 2c is path 0's input of channel c, lane 2c + 1 path 1's; returns the paths' outputs in
    // the same lanes.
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
            if (Channels == 1) {
                const float y = (x[0] - unpairedOutput[0]) * unpairedCoefficient[0] + unpairedInput[0];
                unpairedInput[0] = x[0];
                unpairedOutput[0] = y;
                x[0] = y;
            } else {
                const AllpassLanes y = (x - unpairedOutput) * unpairedCoefficient + unpairedInput;
                unpairedInput = x;
                unpairedOutput = y;
                x = __builtin_shuffle(y, x, SelectionMask{0, 5, 2, 7});
            }
        }
        return x;
    }

private:
    typedef std::int32_t SelectionMask __attribute__((vector_size(16)));
    static constexpr int kPairs = NumCoefficients / 2;
    static constexpr bool kUnpaired = NumCoefficients % 2 == 1;

    AllpassLanes coefficient[kPairs];
    AllpassLanes inputMemory[kPairs];
    AllpassLanes outputMemory[kPairs];
    AllpassLanes unpairedCoefficient{};
    AllpassLanes unpairedInput{};
    AllpassLanes unpairedOutput{};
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

    OversamplingChannel& channel(int index) { return states[static_cast<std::size_t>(index)]; }

private:
    std::vector<OversamplingChannel> states;
    int channelCount = 0;
};

// The 4x converters' two half-band stages for one channel, or two channels side by side, held in
// registers for a run of samples: construct (load), run, store. Lane c carries channel c. The
// arithmetic of each lane is that of Upsampler4x and Downsampler4x, so the results are the same.
template <int Channels>
class OversamplingLanes {
public:
    // Channels first ... first + Channels - 1 of the converter, which must exist.
    OversamplingLanes(OversamplingChannels& converter, int first)
        : steep(stages(converter, first, &OversamplingChannel::steep).data()),
          relaxed(stages(converter, first, &OversamplingChannel::relaxed).data()), owner(converter),
          firstChannel(first)
    {
    }

    void store() const
    {
        steep.store(stages(owner, firstChannel, &OversamplingChannel::steep).data());
        relaxed.store(stages(owner, firstChannel, &OversamplingChannel::relaxed).data());
    }

    // One sample per channel up to four: out[j] holds value j of every channel.
    void upsample(FloatLanes x, FloatLanes (&out)[kKernelOversampling])
    {
        const AllpassLanes twice = steep.run(__builtin_shuffle(x, Selection{0, 0, 1, 1}));
        const AllpassLanes fromEven = relaxed.run(__builtin_shuffle(twice, Selection{0, 0, 2, 2}));
        const AllpassLanes fromOdd = relaxed.run(__builtin_shuffle(twice, Selection{1, 1, 3, 3}));
        out[0] = __builtin_shuffle(fromEven, Selection{0, 2, 0, 2});
        out[1] = __builtin_shuffle(fromEven, Selection{1, 3, 1, 3});
        out[2] = __builtin_shuffle(fromOdd, Selection{0, 2, 0, 2});
        out[3] = __builtin_shuffle(fromOdd, Selection{1, 3, 1, 3});
    }

    // Four values per channel at the 4x rate (in[j] holds value j of every channel) down to one.
    FloatLanes downsample(const FloatLanes (&in)[kKernelOversampling])
    {
        const FloatLanes first = halfSums(relaxed.run(__builtin_shuffle(in[1], in[0], Selection{0, 4, 1, 5})));
        const FloatLanes second = halfSums(relaxed.run(__builtin_shuffle(in[3], in[2], Selection{0, 4, 1, 5})));
        return halfSums(steep.run(__builtin_shuffle(second, first, Selection{0, 4, 1, 5})));
    }

private:
    typedef std::int32_t Selection __attribute__((vector_size(16)));
    using Steep = HalfBandAllpassStage<OversamplingChannel::kSteepCoefficients>;
    using Relaxed = HalfBandAllpassStage<OversamplingChannel::kRelaxedCoefficients>;

    template <typename Stage>
    static std::array<Stage*, Channels> stages(OversamplingChannels& converter, int first, Stage OversamplingChannel::*stage)
    {
        std::array<Stage*, Channels> found{};
        for (int c = 0; c < Channels; ++c)
            found[static_cast<std::size_t>(c)] = &(converter.channel(first + c).*stage);
        return found;
    }

    // Lane c: half the sum of the two paths of channel c, as the stages' downsample.
    static FloatLanes halfSums(AllpassLanes y)
    {
        return 0.5f * (__builtin_shuffle(y, Selection{0, 2, 0, 2}) + __builtin_shuffle(y, Selection{1, 3, 1, 3}));
    }

    HalfBandAllpassPaths<OversamplingChannel::kSteepCoefficients, Channels> steep;
    HalfBandAllpassPaths<OversamplingChannel::kRelaxedCoefficients, Channels> relaxed;
    OversamplingChannels& owner;
    int firstChannel;
};

// A chunk of the engine's size and a caller's scratch that holds it at four times the rate.
constexpr int kOversamplingMaxChunk = 64;
constexpr int kOversamplingScratchSize = kKernelOversampling * kOversamplingMaxChunk;

} // namespace scorchwire
