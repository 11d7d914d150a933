// What the nine distortion algorithms share, one typed test over the blocks the engine runs
// (dsp/DistortionKernel.h states their contract).

#include "engine/AlgorithmBank.h"
#include "engine/DistortionEngine.h"

#include "ToneMeasurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace scorchwire;

namespace {

constexpr double kRate = 48000.0;
constexpr int kChunk = AlgorithmBank::kChunkSize * kKernelOversampling;

template <typename Kernel>
std::unique_ptr<Kernel> makeKernel(float drive, float second)
{
    auto kernel = std::make_unique<Kernel>();
    kernel->prepare(kRate);
    kernel->setParam1(drive);
    kernel->setParam2(second);
    return kernel;
}

// The samples through the kernel in the largest chunks the engine passes.
template <typename Kernel>
std::vector<float> run(Kernel& kernel, std::vector<float> samples)
{
    for (size_t start = 0; start < samples.size(); start += kChunk) {
        const int n = static_cast<int>(std::min<size_t>(kChunk, samples.size() - start));
        kernel.process(samples.data() + start, n);
    }
    return samples;
}

std::vector<float> tone(size_t n, double amplitude, double hz = 330.0)
{
    return test::sine(hz, kRate, static_cast<int>(n), amplitude);
}

template <typename Kernel, size_t... Index>
constexpr int32_t indexOf(std::index_sequence<Index...>)
{
    int32_t found = -1;
    ((std::is_same_v<Kernel, std::tuple_element_t<Index, AlgorithmBank::Kernels>> ? found = Index : 0), ...);
    return found;
}

// The algorithm (list value) that runs the kernel.
template <typename Kernel>
constexpr int32_t algorithmOf()
{
    return indexOf<Kernel>(std::make_index_sequence<kNumAlgorithms>{});
}

// An engine playing the kernel's algorithm, its parameters set and one block run.
template <typename Kernel>
std::unique_ptr<DistortionEngine> makeEngine(int channels, double filterType)
{
    auto engine = std::make_unique<DistortionEngine>();
    engine->prepare(512, kRate);
    engine->setChannelCounts(channels, channels);
    engine->setParameter(kDistoSelect, algorithmOf<Kernel>() / 8.0);
    engine->setParameter(kFilterType, filterType);
    engine->setParameter(kResonance, 1.0);
    engine->setParameter(kDistoParam1, 0.8);
    engine->setParameter(kDistoParam2, 0.7);
    return engine;
}

// Stereo through the engine in blocks of 256; returns both outputs.
std::vector<std::vector<float>> render(DistortionEngine& engine, const std::vector<float>& left,
                                       const std::vector<float>& right)
{
    std::vector<std::vector<float>> out(2, std::vector<float>(left.size()));
    for (size_t start = 0; start < left.size(); start += 256) {
        const int32_t n = static_cast<int32_t>(std::min<size_t>(256, left.size() - start));
        const float* in[2] = {left.data() + start, right.data() + start};
        float* o[2] = {out[0].data() + start, out[1].data() + start};
        engine.processBlock(in, o, n);
    }
    return out;
}

// Two seconds of a tone rising from -60 to 0 dBFS: quiet and loud signals, long enough for the
// slowest control smoothing.
std::vector<float> risingTone(double hz = 330.0)
{
    std::vector<float> s = tone(static_cast<size_t>(2 * kRate), 1.0, hz);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= static_cast<float>(std::pow(10.0, -3.0 + 3.0 * static_cast<double>(i) / static_cast<double>(s.size())));
    return s;
}

double rms(const std::vector<float>& s, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < s.size(); ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(s.size() - from));
}

template <size_t... Index>
auto kernelTypes(std::index_sequence<Index...>) -> ::testing::Types<std::tuple_element_t<Index, AlgorithmBank::Kernels>...>;

} // namespace

template <typename Kernel>
class KernelContract : public ::testing::Test {};

using EveryKernel = decltype(kernelTypes(std::make_index_sequence<kNumAlgorithms>{}));
TYPED_TEST_SUITE(KernelContract, EveryKernel);

TYPED_TEST(KernelContract, SilenceSettlesToASteadyQuietOutput)
{
    auto kernel = makeKernel<TypeParam>(0.7f, 0.6f);
    run(*kernel, tone(4096, 0.8));
    const auto out = run(*kernel, std::vector<float>(static_cast<size_t>(kRate), 0.0f));
    const auto [lo, hi] = std::minmax_element(out.end() - 4096, out.end());
    EXPECT_LT(*hi - *lo, 1e-6f) << "still moving after a second of silence";
    EXPECT_LT(std::max(std::fabs(*lo), std::fabs(*hi)), 0.01f);
}

TYPED_TEST(KernelContract, EachControlChangesTheSound)
{
    const auto input = risingTone();
    const auto reference = run(*makeKernel<TypeParam>(0.3f, 0.3f), input);
    EXPECT_NE(run(*makeKernel<TypeParam>(0.9f, 0.3f), input), reference) << "drive";
    constexpr AlgorithmInfo info = kAlgorithmTable[algorithmOf<TypeParam>()];
    if constexpr (info.param2 != ControlMapping::none) {
        EXPECT_NE(run(*makeKernel<TypeParam>(0.3f, 0.9f), input), reference) << info.param2Label;
    }
    if constexpr (info.bandDrives) {
        for (int band = 0; band < QuadrafuzzKernel::kBandCount; ++band) {
            auto kernel = makeKernel<TypeParam>(0.3f, 0.3f);
            kernel->setBandDrive(band, 0.95f);
            const auto bandTone = risingTone(80.0 * (1 << (2 * band)));
            EXPECT_NE(run(*kernel, bandTone), run(*makeKernel<TypeParam>(0.3f, 0.3f), bandTone)) << "band " << band;
        }
    }
}

// Each channel has its own blocks (and oversampler memories): a stereo run is two mono runs,
// also where both channels run side by side in SIMD lanes.
TYPED_TEST(KernelContract, StereoIsTwoMonoRuns)
{
    const auto left = tone(8192, 0.6, 220.0);
    const auto right = tone(8192, 0.3, 1250.0);
    auto stereo = makeEngine<TypeParam>(2, 0.0);
    const auto both = render(*stereo, left, right);
    for (int c = 0; c < 2; ++c) {
        auto mono = makeEngine<TypeParam>(1, 0.0);
        const auto& input = c == 0 ? left : right;
        EXPECT_EQ(render(*mono, input, input)[0], both[static_cast<size_t>(c)]) << "channel " << c;
    }
}

// A burst of non-finite or absurdly large samples (a broken source upstream) neither reaches the
// output nor leaves the chain silent afterwards, whatever the pre-filter.
TYPED_TEST(KernelContract, HugeAndNonFiniteInputsLeaveTheOutputFiniteAndTheSoundIntact)
{
    constexpr float kMax = std::numeric_limits<float>::max();
    const float bursts[] = {1e30f, -1e30f, kMax, -kMax, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (double filterType : {0.0, 0.5, 1.0}) {
        for (float x : bursts) {
            auto engine = makeEngine<TypeParam>(2, filterType);
            std::vector<float> input = tone(static_cast<size_t>(kRate), 0.5);
            std::fill(input.begin() + 1000, input.begin() + 1300, x);
            const auto out = render(*engine, input, input);
            for (const auto& channel : out)
                ASSERT_TRUE(std::all_of(channel.begin(), channel.end(), [](float y) { return std::isfinite(y); }))
                    << "burst " << x << ", filter type " << filterType;
            auto twin = makeEngine<TypeParam>(2, filterType);
            const auto clean = render(*twin, tone(static_cast<size_t>(kRate), 0.5), tone(static_cast<size_t>(kRate), 0.5));
            EXPECT_GT(rms(out[0], out[0].size() / 2), 0.5 * rms(clean[0], clean[0].size() / 2))
                << "burst " << x << ", filter type " << filterType << ": the sound did not come back";
        }
    }
}
