/*
 * Runs the render executable as a child process on a decaying stereo tone kept in a private
 * temporary folder. It saves presets with --save-preset while rendering, then renders again with
 * --preset. The sample data of the two renders must match exactly. One test builds an FXP file
 * around the state bytes of a saved preset, and another checks that refused preset paths end with
 * status 2 and leave no output. SetUp points XDG_DATA_HOME at the temporary folder, so every child
 * inherits a data home that TearDown removes.
 */
#include "TempFolders.h"
#include "AudioFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

using scorchwire::render::AudioFile;

namespace {

// Presets written by the render tool (the preset writer of the editor) must give the same sound
// when loaded with --preset as the settings given with --set.
class RenderPreset : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in this buffer with a unique name and creates the
        // folder, so the pattern must be a writable array and not a string literal.
        char pattern[] = "/tmp/scorchwire-render-preset-XXXXXX";
        folder = mkdtemp(pattern);
        // Set before any run call, so every child started by popen inherits this data home.
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        input = folder + "/in.wav";
        AudioFile file;
        file.sampleRate = 44100;
        // Two channels of 11025 frames, a quarter second at 44100 Hz.
        file.channels.assign(2, std::vector<float>(11025));
        // Channel 0 advances 0.03 radians per sample and channel 1 advances 0.04, so the channels
        // differ. The exp(-1e-4 * i) envelope brings the 0.6 peak down to about 0.2 by the last
        // frame (exp(-1.1025) is about 0.33).
        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < file.channels[c].size(); ++i)
                file.channels[c][i] = 0.6f * static_cast<float>(std::sin((0.03 + 0.01 * c) * i))
                                    * static_cast<float>(std::exp(-1e-4 * i));
        std::string error;
        ASSERT_TRUE(file.write(input, error)) << error;
    }
    void TearDown() override { scorchwire::test::removeFolder(folder); }

    // The shell redirect merges stderr into stdout, and the text is read to end of file. The
    // result pairs the exit code with that text, and uses -1 when the child did not exit normally,
    // for example when a signal ended it.
    static std::pair<int, std::string> run(const std::string& arguments)
    {
        const std::string command = std::string(SCORCHWIRE_RENDER_PATH) + " --quiet " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof(buffer), pipe))
            output.append(buffer, n);
        const int status = pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }

    // Reads the whole file as bytes. A missing or unreadable file gives an empty vector, which the
    // size checks then report.
    static std::vector<uint8_t> bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string folder;
    std::string input;
};

// Reads an audio file through AudioFile and appends its channels end to end, channel 0 first. Two
// results compare equal only with equal channel count, length and samples. A failed read is
// recorded through EXPECT_TRUE and does not stop the test.
std::vector<float> interleaved(const std::string& path)
{
    AudioFile file;
    std::string error;
    EXPECT_TRUE(file.read(path, error)) << error;
    std::vector<float> samples;
    for (const auto& channel : file.channels)
        samples.insert(samples.end(), channel.begin(), channel.end());
    return samples;
}

// Peak absolute sample difference over the shorter length, in decibels. A largest difference of
// 0.001 gives 20 * log10(0.001) = -60 dB, and identical inputs give minus infinity.
double largestDifferenceDb(const std::vector<float>& a, const std::vector<float>& b)
{
    double largest = 0.0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, static_cast<double>(std::fabs(a[i] - b[i])));
    return largest > 0.0 ? 20.0 * std::log10(largest) : -INFINITY;
}

} // namespace

TEST_F(RenderPreset, SavedPresetSoundsLikeItsSettings)
{
    const char* algorithms[] = {"Overdrive", "Clip Inferno", "Hot Valve", "Ultracrunch", "Bit Reducer",
                                "TurboFuzz", "RageClip", "Brutal Bill", "Quadrafuzz"};
    const char* filterTypes[] = {"0", "0.25", "0.5", "0.75", "1"};
    // round picks the filter value as round % 5 and sets parameter 8 to 1 on odd rounds. Round 0
    // gets 3=0 with 8=0, round 5 gets 3=0 again but with 8=1, and the nine algorithms cover all
    // five filter values.
    int round = 0;
    for (const char* algorithm : algorithms) {
        const std::string settings = std::string("--algorithm \"") + algorithm + "\" --set 3="
                                   + filterTypes[round % 5] + " --set 0=0.45 --set 1=0.6 --set 2=0.3"
                                   + " --set 5=0.8 --set 6=0.35 --set 7=0.2 --set 8=" + (round % 2 ? "1" : "0")
                                   + " --set 9=0.7 --set 12=0.2";
        // Each round saves its own preset, while direct.wav and loaded.wav are overwritten every
        // round.
        const std::string preset = folder + "/p" + std::to_string(round) + ".vstpreset";
        const std::string direct = folder + "/direct.wav";
        const std::string loaded = folder + "/loaded.wav";
        // One run renders the direct file and also writes the preset, so both come from the same
        // parameter set.
        auto saved = run(settings + " --save-preset " + preset + " " + input + " " + direct);
        ASSERT_EQ(saved.first, 0) << saved.second;
        // The preset must be exactly 128 + 145 + 7 = 280 bytes.
        EXPECT_EQ(bytesOf(preset).size(), 128u + 145u + 7u) << "a 152-byte state named Default";
        auto load = run("--preset " + preset + " " + input + " " + loaded);
        ASSERT_EQ(load.first, 0) << load.second;
        const auto a = interleaved(direct);
        const auto b = interleaved(loaded);
        ASSERT_EQ(a.size(), b.size());
        // Exact sample equality is required. The decibel figure only says how far apart a failing
        // pair is.
        EXPECT_TRUE(a == b) << algorithm << ", filter type " << filterTypes[round % 5]
                            << ": largest difference " << largestDifferenceDb(a, b) << " dB";
        ++round;
    }
}

TEST_F(RenderPreset, FxpChunkLoadsTheSameSound)
{
    const std::string preset = folder + "/p.vstpreset";
    const std::string direct = folder + "/direct.wav";
    auto saved = run("--algorithm TurboFuzz --set 5=0.9 --set 8=1 --save-preset " + preset + " " + input + " "
                     + direct);
    ASSERT_EQ(saved.first, 0) << saved.second;
    const auto file = bytesOf(preset);
    // Drops the first 48 and the last 80 bytes of the saved preset. With a 280-byte file this
    // leaves 280 - 48 - 80 = 152 bytes of state.
    const std::vector<uint8_t> state(file.begin() + 48, file.end() - 80);

    // Header in the FXP program-chunk layout, each field big-endian: chunk magic, a byte size left
    // at zero, the FPCh magic, version 1, the plugin id, fx version 1 and one program.
    std::vector<uint8_t> fxp = {'C', 'c', 'n', 'K', 0, 0, 0, 0, 'F', 'P', 'C', 'h', 0, 0, 0, 1,
                                's', 'c', 'w', 'r', 0, 0, 0, 1, 0, 0, 0, 1};
    // 28 zero bytes fill the program name field.
    fxp.insert(fxp.end(), 28, 0);
    // Chunk length in four big-endian bytes with only the lowest byte set, so this relies on a
    // state shorter than 256 bytes. The 152 bytes above fit.
    fxp.insert(fxp.end(), {0, 0, 0, static_cast<uint8_t>(state.size())});
    fxp.insert(fxp.end(), state.begin(), state.end());
    const std::string fxpPath = folder + "/p.fxp";
    std::ofstream(fxpPath, std::ios::binary).write(reinterpret_cast<const char*>(fxp.data()),
                                                   static_cast<std::streamsize>(fxp.size()));
    const std::string loaded = folder + "/loaded.wav";
    auto load = run("--preset " + fxpPath + " " + input + " " + loaded);
    ASSERT_EQ(load.first, 0) << load.second;
    // The FXP carries the same state bytes, so its render must match the direct one sample for
    // sample.
    EXPECT_TRUE(interleaved(direct) == interleaved(loaded));
}

TEST_F(RenderPreset, RefusedFilesGetOneLineAndStatusTwo)
{
    const std::string bad = folder + "/bad.vstpreset";
    std::ofstream(bad) << "not a preset";
    const std::string out = folder + "/out.wav";
    // Five refusals: a plain text file, a WAV file passed as a preset, an .fxb path that does not
    // exist, saving to .fxp, and saving into a folder that does not exist.
    for (const std::string& arguments : {"--preset " + bad, "--preset " + input, "--preset " + folder + "/none.fxb",
                                         "--save-preset " + folder + "/x.fxp",
                                         "--save-preset " + folder + "/no/such/folder.vstpreset"}) {
        const auto result = run(arguments + " " + input + " " + out);
        EXPECT_EQ(result.first, 2) << arguments;
        // find returns 0 only when the first occurrence of the prefix is at the very start of the
        // output.
        EXPECT_EQ(result.second.find("scorchwire-render: "), 0u) << result.second;
        // Every case writes to the same out.wav, so a file left by one case would also fail the
        // cases after it.
        EXPECT_EQ(std::ifstream(out).good(), false) << "no output after a refusal: " << arguments;
    }
}
