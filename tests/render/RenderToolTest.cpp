/*
 * Drives the render executable through the shell as a child process. Its inputs are test signals
 * that AudioFile writes into a per-test temporary folder. Each test checks the exit status, the
 * combined output text or the files written. The checks cover rendering at the input's rate and
 * channel count, setting a parameter by title or by id, refusals with status 2, the parameter
 * listing and the benchmark line. run adds no --quiet flag itself, so each test passes it when
 * wanted.
 */
#include "TempFolders.h"
#include "AudioFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

using scorchwire::render::AudioFile;

namespace {

// Exit code of the child, or -1 when it did not exit normally, plus everything it printed to
// stdout and stderr.
struct Result {
    int status;
    std::string output;
};

class RenderTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/scorchwire-render-XXXXXX";
        folder = mkdtemp(pattern);
        // Children started by run inherit this data home inside the temporary folder.
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        input = folder + "/in.wav";
        // Default input: stereo, 44100 Hz, half a second, which is 22050 frames.
        writeSine(input, 2, 44100, 0.5);
    }
    void TearDown() override { scorchwire::test::removeFolder(folder); }

    // The frame count is seconds * rate truncated, so 0.3 s at 48000 Hz gives 14400 frames. Each
    // channel is the same 0.05 radians-per-sample sine, shifted by one radian per channel index. A
    // failed write ends only this helper through ASSERT_TRUE, not the calling test.
    static void writeSine(const std::string& path, int channels, int rate, double seconds)
    {
        AudioFile file;
        file.sampleRate = rate;
        file.channels.assign(static_cast<size_t>(channels),
                             std::vector<float>(static_cast<size_t>(seconds * rate)));
        for (size_t c = 0; c < file.channels.size(); ++c)
            for (size_t i = 0; i < file.channels[c].size(); ++i)
                file.channels[c][i] = 0.5f * static_cast<float>(std::sin(0.05 * i + c));
        std::string error;
        ASSERT_TRUE(file.write(path, error)) << error;
    }

    static Result run(const std::string& arguments)
    {
        const std::string command = std::string(SCORCHWIRE_RENDER_PATH) + " " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        Result result{-1, {}};
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof(buffer), pipe))
            result.output.append(buffer, n);
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // stat succeeds for any existing path, file or folder alike.
    static bool exists(const std::string& path)
    {
        struct stat st {};
        return stat(path.c_str(), &st) == 0;
    }

    std::string folder;
    std::string input;
};

} // namespace

TEST_F(RenderTool, RendersAFileAtItsRateAndChannelCount)
{
    for (int channels : {1, 2}) {
        const std::string in = folder + "/in" + std::to_string(channels) + ".flac";
        writeSine(in, channels, 48000, 0.3);
        const std::string out = folder + "/out" + std::to_string(channels) + ".wav";
        // The input goes through a .flac path and the output through .wav. A block of 100 frames
        // splits the 14400 frames into 144 blocks.
        const Result r = run("--quiet --algorithm \"Hot Valve\" --block 100 " + in + " " + out);
        ASSERT_EQ(r.status, 0) << r.output;
        AudioFile result;
        std::string error;
        ASSERT_TRUE(result.read(out, error)) << error;
        EXPECT_EQ(result.sampleRate, 48000);
        EXPECT_EQ(result.channels.size(), static_cast<size_t>(channels));
        // 0.3 * 48000 is 14400, so the output must be exactly as long as the input.
        EXPECT_EQ(result.frames(), static_cast<size_t>(0.3 * 48000));
    }
}

TEST_F(RenderTool, TitlesAndIdsSetTheSameParameter)
{
    const std::string a = folder + "/a.wav", b = folder + "/b.wav", c = folder + "/c.wav";
    // File a sets the parameter by its title and sets id 4 to 0.125. File b sets id 5 and names
    // the algorithm. Equal output therefore requires the title to name id 5 and 0.125 on id 4 to
    // select Clip Inferno.
    ASSERT_EQ(run("--quiet --set \"Disto Param1=0.8\" --set 4=0.125 " + input + " " + a).status, 0);
    ASSERT_EQ(run("--quiet --set 5=0.8 --algorithm \"Clip Inferno\" " + input + " " + b).status, 0);
    // Same as b but with 0.2. This shows that parameter 5 changes the sound; without it, the
    // equality above could hold for a parameter with no effect.
    ASSERT_EQ(run("--quiet --set 5=0.2 --algorithm \"Clip Inferno\" " + input + " " + c).status, 0);
    AudioFile fa, fb, fc;
    std::string error;
    ASSERT_TRUE(fa.read(a, error) && fb.read(b, error) && fc.read(c, error));
    EXPECT_EQ(fa.channels, fb.channels);
    EXPECT_NE(fa.channels, fc.channels);
}

TEST_F(RenderTool, RefusesBadInputWithOneLineAndStatusTwo)
{
    const std::string out = folder + "/out.wav";
    const std::string threeChannels = folder + "/three.wav";
    writeSine(threeChannels, 3, 44100, 0.1);
    const std::string notAPlugin = folder + "/plain.vst3";
    // An empty folder with a .vst3 name, so --plugin receives a bundle path that exists but
    // contains nothing.
    mkdir(notAPlugin.c_str(), 0755);
    const struct {
        const char* what;
        std::string arguments;
    } cases[] = {
        {"missing input", folder + "/missing.wav " + out},
        {"three channels", threeChannels + " " + out},
        {"unknown title", "--set \"Gain=0.5\" " + input + " " + out},
        {"unknown id", "--set 99=0.5 " + input + " " + out},
        {"value above 1", "--set 5=1.5 " + input + " " + out},
        {"value not a number", "--set 5=loud " + input + " " + out},
        {"unknown algorithm", "--algorithm Wah " + input + " " + out},
        {"bundle that does not load", "--plugin " + notAPlugin + " " + input + " " + out},
        {"missing output argument", input},
        {"bad block size", "--block 0 " + input + " " + out},
    };
    for (const auto& c : cases) {
        const Result r = run(c.arguments);
        EXPECT_EQ(r.status, 2) << c.what << ": " << r.output;
        // rfind with position 0 only matches at index 0, so this is a prefix test.
        EXPECT_EQ(r.output.rfind("scorchwire-render: ", 0), 0u) << c.what << ": " << r.output;
        // Every case shares the same out path, so a file written by one case would also fail the
        // later ones.
        EXPECT_FALSE(exists(out)) << c.what;
    }
}

TEST_F(RenderTool, ListsTheParametersInIndexOrder)
{
    // --list-params is given no input or output file.
    const Result r = run("--list-params");
    ASSERT_EQ(r.status, 0) << r.output;
    // The output must begin with the line for index 0. Fields are tab-separated, and the named
    // entries of a list parameter follow on lines that start with a tab.
    EXPECT_EQ(r.output.rfind("0\t0\tcutoff\t0\t0.5\t1\n", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("4\t4\tDisto Select\t8\t0\t1\n\tOverdrive\n\tClip Inferno\n"), std::string::npos);
    // From here on the first two columns differ (13 and 15, 15 and 13, 16 and 14), so these lines
    // tell an index-ordered listing apart from an id-ordered one.
    EXPECT_NE(r.output.find("13\t15\tknob speed\t0\t0\t1\n"), std::string::npos);
    EXPECT_NE(r.output.find("15\t13\tFactory Presets\t0\t0\t32776\n\tDefault\n"), std::string::npos);
    EXPECT_NE(r.output.find("16\t14\tBypass\t1\t0\t65537\n"), std::string::npos);
}

TEST_F(RenderTool, BenchReportsNanosecondsPerFrame)
{
    const Result r = run("--bench " + input);
    ASSERT_EQ(r.status, 0) << r.output;
    // Takes the text from the last ns_per_frame= onward, so earlier output lines do not matter.
    const std::string last = r.output.substr(r.output.rfind("ns_per_frame="));
    double ns = 0, factor = 0;
    // Both numbers must parse, the time per frame must be positive, and the factor must exceed 1.
    ASSERT_EQ(std::sscanf(last.c_str(), "ns_per_frame=%lf realtime=%lf", &ns, &factor), 2) << last;
    EXPECT_GT(ns, 0.0);
    EXPECT_GT(factor, 1.0);
}
