// The LV2 plug-in sounds as the VST 3 plug-in does: a matrix of settings (every algorithm, every
// filter type, Punch and Absorption off and on, mono and stereo, two block sizes) rendered by
// lv2file through Scorchwire.lv2 and by scorchwire-render through Scorchwire.vst3, with the same
// normalised values, must give bit-identical files.

#include "TempFolders.h"
#include "AudioFile.h"

#include "lv2/Lv2Description.h"
#include "model/AlgorithmTable.h"

#include "ForeignHosts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

using scorchwire::render::AudioFile;
namespace lv2 = scorchwire::lv2;

namespace {

// Every value is passed as text, the same string to both command lines, so both tools parse
// identical input.
constexpr int kRate = 44100;
constexpr double kSeconds = 0.25;
// Two block sizes, one of them not a power of two.
constexpr int kBlockSizes[] = {64, 1000};
// Five filter types spread evenly over the normalised range in steps of 0.25.
constexpr const char* kFilterTypes[] = {"0", "0.25", "0.5", "0.75", "1"};
constexpr const char* kPunch[] = {"0", "0.6"};
constexpr const char* kAbsorption[] = {"0", "0.4"};

struct Setting {
    int32_t parameter;
    const char* value;
};
// Every other control away from its default, so that each one reaches the sound.
constexpr Setting kOtherControls[] = {{0, "0.45"}, {1, "0.5"},  {2, "0.3"},  {5, "0.7"}, {6, "0.6"},
                                      {9, "0.3"},  {10, "0.5"}, {11, "0.7"}, {12, "0.9"}};

// Shared by the whole suite: it is set in SetUpTestSuite and removed in TearDownTestSuite.
std::string folder;

const char* symbolOf(int32_t parameter)
{
    for (const lv2::ControlPort& port : lv2::kControlPorts)
        if (port.parameter == parameter)
            return port.symbol;
    return "";
}

// A sweep, a burst of loud noise beyond full scale and a silent tail; the channels differ.
std::vector<float> testSignal(int channel)
{
    // 0.25 s at 44100 Hz gives 11025 frames.
    const size_t frames = static_cast<size_t>(kSeconds * kRate);
    std::vector<float> samples(frames, 0.0f);
    // The seed and the starting phase (0.3 rad per channel) differ by channel, so the two channels
    // carry different signals.
    uint32_t noise = 4242u + 99u * static_cast<uint32_t>(channel);
    double phase = 0.3 * channel;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double x = 0.0;
        if (t < 0.12) {
            // The frequency rises exponentially from 80 Hz by a factor of 60 over 0.12 s, ending
            // near 4800 Hz. The phase is accumulated per sample, so the sweep stays continuous.
            phase += 2.0 * M_PI * 80.0 * std::pow(60.0, t / 0.12) / kRate;
            x = 0.7 * std::sin(phase);
        } else if (t < 0.17) {
            noise = noise * 1664525u + 1013904223u;
            // noise >> 8 lies in 0..16777215; dividing by 8388608 gives [0, 2), minus 1 gives [-1,
            // 1), and times 1.3 reaches ±1.3. From 0.17 s to the end, x stays 0.
            x = 1.3 * (static_cast<double>(noise >> 8) / 8388608.0 - 1.0);
        }
        samples[i] = static_cast<float>(x);
    }
    return samples;
}

std::string inputPath(int channels)
{
    return folder + "/in-" + std::to_string(channels) + ".wav";
}

// The tool's output is discarded; a process that did not exit normally gives -1.
int run(const std::string& command)
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Samples are compared bytewise with memcmp, so 0.0 and -0.0 count as different. The first
// mismatch is described in `difference`.
bool sameSamples(const std::string& a, const std::string& b, std::string& difference)
{
    AudioFile x;
    AudioFile y;
    std::string error;
    if (!x.read(a, error) || !y.read(b, error)) {
        difference = error;
        return false;
    }
    if (x.channels.size() != y.channels.size() || x.frames() != y.frames()) {
        difference = "different lengths or channel counts";
        return false;
    }
    for (size_t c = 0; c < x.channels.size(); ++c)
        for (size_t i = 0; i < x.frames(); ++i)
            if (std::memcmp(&x.channels[c][i], &y.channels[c][i], sizeof(float)) != 0) {
                difference = "channel " + std::to_string(c) + " sample " + std::to_string(i) + ": "
                           + std::to_string(x.channels[c][i]) + " against " + std::to_string(y.channels[c][i]);
                return false;
            }
    return true;
}

class Lv2RenderMatch : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/scorchwire-lv2-render-XXXXXX";
        // mkdtemp fills in the XXXXXX and creates the folder.
        folder = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        // Only the built bundle: no plug-in of the machine's LV2 folders takes part.
        setenv("LV2_PATH", SCORCHWIRE_LV2_FOLDER, 1);
        for (int channels : {1, 2}) {
            AudioFile file;
            file.sampleRate = kRate;
            for (int c = 0; c < channels; ++c)
                file.channels.push_back(testSignal(c));
            std::string error;
            ASSERT_TRUE(file.write(inputPath(channels), error)) << error;
        }
    }
    static void TearDownTestSuite() { scorchwire::test::removeFolder(folder); }
};

} // namespace

TEST_P(Lv2RenderMatch, EveryOutputSampleEqualsTheVst3Render)
{
    if (scorchwire::test::kBundlesAreSanitized)
        GTEST_SKIP() << scorchwire::test::kSanitizedBundleNote;
    const int algorithm = GetParam();
    // The algorithm index over 8 as text, e.g. 2 gives "0.250000".
    const std::string algorithmValue = std::to_string(algorithm / 8.0);
    const std::string vst3Out = folder + "/vst3-" + std::to_string(algorithm) + ".wav";
    const std::string lv2Out = folder + "/lv2-" + std::to_string(algorithm) + ".wav";
    // 2 channel counts × 2 block sizes × 5 filters × 2 Punch × 2 Absorption = 80 renders per
    // algorithm.
    for (int channels : {1, 2})
        for (int block : kBlockSizes)
            for (const char* filter : kFilterTypes)
                for (const char* punch : kPunch)
                    for (const char* absorption : kAbsorption) {
                        std::vector<Setting> settings(std::begin(kOtherControls), std::end(kOtherControls));
                        // Parameters 4, 3, 8 and 7 are the ones kOtherControls leaves out, so each
                        // parameter is set exactly once.
                        settings.push_back({4, algorithmValue.c_str()});
                        settings.push_back({3, filter});
                        settings.push_back({8, punch});
                        settings.push_back({7, absorption});
                        std::string vst3 = std::string(SCORCHWIRE_RENDER_PATH) + " --quiet --block "
                                         + std::to_string(block);
                        std::string lv2 = "lv2file --ignore-clipping -b " + std::to_string(block);
                        for (const Setting& s : settings) {
                            vst3 += " --set " + std::to_string(s.parameter) + "=" + s.value;
                            lv2 += std::string(" -p ") + symbolOf(s.parameter) + ":" + s.value;
                        }
                        const std::string in = inputPath(channels);
                        vst3 += " " + in + " " + vst3Out;
                        // A stereo input goes through kVariants[0], a mono input through
                        // kVariants[1].
                        lv2 += " -i " + in + " -o " + lv2Out + " " + lv2::kVariants[channels == 2 ? 0 : 1].uri;
                        // Removes the last LV2 output, so a leftover file cannot pass if lv2file
                        // writes nothing.
                        std::remove(lv2Out.c_str());
                        ASSERT_EQ(run(vst3), 0) << vst3;
                        ASSERT_EQ(run(lv2), 0) << lv2;
                        std::string difference;
                        EXPECT_TRUE(sameSamples(vst3Out, lv2Out, difference))
                            << scorchwire::kAlgorithmTable[algorithm].name << ", " << channels << " channel(s), block "
                            << block << ", filter " << filter << ", punch " << punch << ", absorption "
                            << absorption << ": " << difference;
                    }
}

// One test per algorithm, named from the table with spaces removed, because gtest test names
// cannot hold spaces.
INSTANTIATE_TEST_SUITE_P(EveryAlgorithm, Lv2RenderMatch, ::testing::Range(0, scorchwire::kNumAlgorithms),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = scorchwire::kAlgorithmTable[info.param].name;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });
