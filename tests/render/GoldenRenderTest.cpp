// Golden renders: every algorithm x filter type x Punch on/off x Absorption on/off, mono and
// stereo, at 44.1 and 96 kHz, in blocks of 1, 64 and 4096 samples, rendered by scorchwire-render
// as a user runs it, on each instruction set the signal chain is built for (forced through
// SCORCHWIRE_INSTRUCTION_SET). A refactor or a speed-up must leave every output sample
// bit-identical on every one of them; the checksums of the outputs are kept in
// tests/golden/renders/.

#include "TempFolders.h"
#include "AudioFile.h"
#include "GoldenFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <sys/wait.h>
#include <vector>

using scorchwire::render::AudioFile;

namespace {

// 0.3 s is 13230 frames at 44.1 kHz and 28800 frames at 96 kHz.
constexpr double kSeconds = 0.3;
constexpr int kRates[] = {44100, 96000};
constexpr int kChannelCounts[] = {1, 2};
// At 44.1 kHz neither 64 nor 4096 divides 13230, so those runs end on a shorter block.
constexpr int kBlockSizes[] = {1, 64, 4096};
// Passed as text to --set: the filter type goes to control 3, Punch to 8 and Absorption to 7.
constexpr const char* kFilterTypes[] = {"0", "0.25", "0.5", "0.75", "1"};
constexpr const char* kPunch[] = {"0", "0.6"};
constexpr const char* kAbsorption[] = {"0", "0.4"};
// Every other control away from its default, so that each one reaches the sound.
constexpr const char* kOtherControls =
    "--set 0=0.45 --set 1=0.5 --set 2=0.3 --set 5=0.7 --set 6=0.6 "
    "--set 9=0.3 --set 10=0.5 --set 11=0.7 --set 12=0.9";

// A sweep, loud noise bursts beyond full scale, a low tone and a silent tail (so that tails,
// limiter and settling are all heard). The right channel differs from the left.
std::vector<float> testSignal(int rate, int channel)
{
    const size_t frames = static_cast<size_t>(kSeconds * rate);
    std::vector<float> samples(frames, 0.0f);
    // Each channel starts its noise and its sweep phase from its own values: 12345 or 13122, and 0
    // or 0.7 rad.
    uint32_t noise = 12345u + 777u * static_cast<uint32_t>(channel);
    double phase = channel * 0.7;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double x = 0.0;
        if (t < 0.12) {
            // The sweep rises from 60 Hz at t = 0 to 6 kHz at 0.12 s. Phase is summed per sample,
            // so the pitch changes without jumps.
            const double hz = 60.0 * std::pow(100.0, t / 0.12);
            phase += 2.0 * M_PI * hz / rate;
            x = 0.7 * std::sin(phase);
        } else if (t < 0.2) {
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits of the generator, divided by 2^23 and minus 1, give white noise in
            // [-1, 1).
            const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
            // At 1.2 times that noise the bursts pass full scale. fmod restarts the decay every 20
            // ms, and 0.02 × 150 = 3 leaves about 5% at the end of each burst.
            x = 1.2 * white * std::exp(-std::fmod(t - 0.12, 0.02) * 150.0);
        } else if (t < 0.24) {
            x = 0.3 * std::sin(2.0 * M_PI * 110.0 * t);
        }
        samples[i] = static_cast<float>(x);
    }
    return samples;
}

// Set once by SetUpTestSuite and shared by the inputs, the outputs and the data home.
std::string folder;

std::string inputPath(int channels, int rate)
{
    return folder + "/in-" + std::to_string(channels) + "-" + std::to_string(rate) + ".wav";
}

int run(const std::string& instructionSet, const std::string& arguments)
{
    // The variable set before the command applies to this render only.
    const std::string command = "SCORCHWIRE_INSTRUCTION_SET=" + instructionSet + " " + SCORCHWIRE_RENDER_PATH
                              + " --quiet " + arguments;
    const int status = std::system(command.c_str());
    // A run ended by a signal gives -1, so it never passes as exit status 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string outputChecksum(const std::string& path)
{
    AudioFile file;
    std::string error;
    if (!file.read(path, error))
        return "unreadable: " + error;
    golden::Fnv1a sum;
    for (const auto& channel : file.channels)
        sum.add(channel.data(), channel.size() * sizeof(float));
    return sum.hex();
}

bool processorRuns(const std::string& instructionSet)
{
    __builtin_cpu_init();
    // __builtin_cpu_supports needs __builtin_cpu_init first. Only avx2 is checked; sse2 runs
    // everywhere.
    return instructionSet != "avx2" || __builtin_cpu_supports("avx2");
}

class GoldenRender : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/scorchwire-golden-XXXXXX";
        folder = mkdtemp(pattern);
        // Set before any render so every child process inherits it.
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        // The four inputs, mono and stereo at both rates, are written once and reused by every
        // test.
        for (int channels : kChannelCounts)
            for (int rate : kRates) {
                AudioFile file;
                file.sampleRate = rate;
                for (int c = 0; c < channels; ++c)
                    file.channels.push_back(testSignal(rate, c));
                std::string error;
                ASSERT_TRUE(file.write(inputPath(channels, rate), error)) << error;
            }
    }
    static void TearDownTestSuite() { scorchwire::test::removeFolder(folder); }
};

} // namespace

TEST_P(GoldenRender, EveryOutputSampleMatchesTheRecord)
{
    const std::string algorithm = std::get<0>(GetParam());
    const std::string instructionSet = std::get<1>(GetParam());
    if (!processorRuns(instructionSet))
        GTEST_SKIP() << "this processor has no " << instructionSet;
    // One output file per algorithm and instruction set, overwritten by each render and summed
    // right after.
    const std::string output = folder + "/" + algorithm + "-" + instructionSet + ".wav";
    golden::Record now;
    // 2 channel counts × 2 rates × 5 filter types × 2 × 2 × 3 block sizes makes 240 renders per
    // test.
    for (int channels : kChannelCounts)
        for (int rate : kRates)
            for (const char* filter : kFilterTypes)
                for (const char* punch : kPunch)
                    for (const char* absorption : kAbsorption)
                        for (int block : kBlockSizes) {
                            // These settings come after kOtherControls on the command line.
                            const std::string settings = std::string("--set 3=") + filter
                                                       + " --set 8=" + punch + " --set 7="
                                                       + absorption;
                            const std::string arguments =
                                "--algorithm \"" + algorithm + "\" --block " + std::to_string(block)
                                + " " + kOtherControls + " " + settings + " "
                                + inputPath(channels, rate) + " '" + output + "'";
                            ASSERT_EQ(run(instructionSet, arguments), 0) << arguments;
                            now.emplace_back("filter=" + std::string(filter) + " punch=" + punch
                                                 + " absorption=" + absorption + " channels="
                                                 + std::to_string(channels) + " rate="
                                                 + std::to_string(rate) + " block="
                                                 + std::to_string(block),
                                             outputChecksum(output));
                        }
    std::string fileName = algorithm;
    // The instruction set is not part of the file name, so both sets compare against one record,
    // such as renders/ClipInferno.txt.
    fileName.erase(std::remove(fileName.begin(), fileName.end(), ' '), fileName.end());
    golden::check("renders/" + fileName + ".txt", now);
}

INSTANTIATE_TEST_SUITE_P(EveryAlgorithm, GoldenRender,
                         ::testing::Combine(::testing::Values("Overdrive", "Clip Inferno", "Hot Valve", "Ultracrunch",
                                                              "Bit Reducer", "TurboFuzz", "RageClip", "Brutal Bill",
                                                              "Quadrafuzz"),
                                            ::testing::Values("sse2", "avx2")),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, const char*>>& info) {
                             // Spaces are dropped because test names cannot hold them, so "Clip
                             // Inferno" with avx2 becomes ClipInferno_avx2.
                             std::string name = std::get<0>(info.param);
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name + "_" + std::get<1>(info.param);
                         });
