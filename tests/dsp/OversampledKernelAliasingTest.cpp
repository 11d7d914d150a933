// Each kernel that runs at four times the rate, fed a full-scale 7 kHz sine at 48 kHz once through
// the 4x up/down pair and once directly: the oversampled run must put clearly less energy at
// frequencies that are not harmonics of 7 kHz (the aliases of the harmonics above 24 kHz).
#include "dsp/ClipInfernoStage.h"
#include "dsp/Downsampler4x.h"
#include "dsp/HotValveStage.h"
#include "dsp/RageClipStage.h"
#include "dsp/UltracrunchStage.h"
#include "dsp/Upsampler4x.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <vector>

using namespace scorchwire;

namespace {

constexpr int kRate = 48000;
constexpr double kTone = 7000.0;
constexpr int kChunk = 64;
constexpr int kSettle = 24000;
// 4800 samples: 10 Hz bins, and the tone, its harmonics and all their aliases (multiples of
// 1 kHz) fall exactly on bins of the periodic steady state.
constexpr int kAnalysed = 4800;

using KernelRun = std::function<void(float*, int)>;

std::vector<float> render(const KernelRun& kernel, bool oversampled)
{
    std::vector<float> in(kSettle + kAnalysed);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float>(std::sin(2.0 * M_PI * kTone * static_cast<double>(i) / kRate));
    std::vector<float> out(in.size());
    Upsampler4x up;
    Downsampler4x down;
    up.setChannels(1);
    down.setChannels(1);
    float scratch[kChunk * 4];
    for (size_t pos = 0; pos < in.size(); pos += kChunk) {
        if (oversampled) {
            up.process(0, scratch, in.data() + pos, kChunk);
            kernel(scratch, kChunk * 4);
            down.process(0, out.data() + pos, scratch, kChunk);
        } else {
            std::copy(in.begin() + static_cast<long>(pos), in.begin() + static_cast<long>(pos) + kChunk,
                      out.begin() + static_cast<long>(pos));
            kernel(out.data() + pos, kChunk);
        }
    }
    return std::vector<float>(out.end() - kAnalysed, out.end());
}

// Energy away from the harmonics of the tone (and DC), in dB relative to the tone itself.
double nonHarmonicLevelDb(const std::vector<float>& signal)
{
    const int bins = kAnalysed / 2;
    const int toneBin = static_cast<int>(kTone * kAnalysed / kRate);
    double tone = 0.0;
    double other = 0.0;
    for (int k = 1; k < bins; ++k) {
        std::complex<double> sum = 0.0;
        for (int n = 0; n < kAnalysed; ++n)
            sum += static_cast<double>(signal[static_cast<size_t>(n)])
                 * std::polar(1.0, -2.0 * M_PI * k * n / kAnalysed);
        const double power = std::norm(sum);
        if (k == toneBin)
            tone = power;
        else if (k % toneBin != 0)
            other += power;
    }
    return 10.0 * std::log10(other / tone);
}

struct KernelCase {
    const char* name;
    std::function<KernelRun()> make;
};

template <typename Stage>
KernelRun owned(std::function<void(Stage&)> setup)
{
    auto stage = std::make_shared<Stage>();
    setup(*stage);
    return [stage](float* samples, int n) { stage->process(samples, n); };
}

} // namespace

TEST(OversampledKernels, AliasLessThanWithoutOversampling)
{
    const KernelCase cases[] = {
        {"Clip Inferno", [] { return owned<ClipInfernoStage>([](auto& s) { s.setSampleRate(kRate); s.setParam1(0.6f); s.setParam2(0.5f); }); }},
        {"Hot Valve", [] { return owned<HotValveStage>([](auto& s) { s.setSampleRate(kRate); s.setParam1(0.8f); s.setParam2(1.0f); }); }},
        {"Ultracrunch", [] { return owned<UltracrunchStage>([](auto& s) { s.setParam1(0.5f); s.setParam2(0.5f); }); }},
        {"RageClip", [] { return owned<RageClipStage>([](auto& s) { s.setSampleRate(kRate); s.setParam1(0.6f); s.setParam2(0.3f); }); }},
    };
    for (const auto& c : cases) {
        const double direct = nonHarmonicLevelDb(render(c.make(), false));
        const double oversampled = nonHarmonicLevelDb(render(c.make(), true));
        std::printf("%-12s aliased energy: %6.1f dB without, %6.1f dB with 4x oversampling\n", c.name,
                    direct, oversampled);
        EXPECT_LT(oversampled, direct - 10.0) << c.name;
    }
}
