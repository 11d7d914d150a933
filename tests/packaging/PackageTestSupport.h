#pragma once

// What the packaging tests share: scratch folders, commands run as a user runs them, file trees
// compared byte by byte, and the plug-in loaded and run from wherever a package put it.

#include "AudioFile.h"
#include "HostContext.h"
#include "HostedPlugin.h"
#include "PluginModule.h"
#include "RunLoop.h"
#include "ScorchwireVersion.h"

#include "model/AlgorithmTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace packagetest {

namespace fs = std::filesystem;

// What hosts see of the plug-in: its 17 parameters.
constexpr int kParameterCount = 17;

// A temporary folder, removed with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/scorchwire-package-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return folder; }

private:
    std::string folder;
};

inline std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct CommandResult {
    int status = -1;
    std::string output; // standard output and standard error
};

inline CommandResult run(const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe))
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The environment of a user whose home is `home`: nothing of the caller's own home can be found.
inline std::string asUser(const std::string& home)
{
    return "env -u XDG_DATA_HOME HOME=" + shellQuoted(home) + " ";
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// The files below a folder (symbolic links followed), as sorted paths relative to it.
inline std::vector<std::string> filesUnder(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
            files.push_back(fs::relative(it->path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// The same files with the same bytes in both trees.
inline void expectSameTree(const std::string& expected, const std::string& actual)
{
    const auto files = filesUnder(expected);
    ASSERT_FALSE(files.empty()) << expected;
    EXPECT_EQ(filesUnder(actual), files) << expected << " vs " << actual;
    for (const auto& file : files)
        EXPECT_TRUE(readFile(expected + "/" + file) == readFile(actual + "/" + file)) << file;
}

// A second of a plucked-like stereo tone, loud enough to drive every algorithm.
inline void writeTestInput(const std::string& path)
{
    scorchwire::render::AudioFile file;
    file.sampleRate = 44100;
    file.channels.assign(2, std::vector<float>(44100));
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < file.channels[c].size(); ++i)
            file.channels[c][i] = static_cast<float>(0.8 * std::exp(-3.0 * i / 44100.0)
                                                     * std::sin(0.03 * static_cast<double>(i) + c));
    std::string error;
    ASSERT_TRUE(file.write(path, error)) << error;
}

inline std::vector<std::vector<float>> readSamples(const std::string& path)
{
    scorchwire::render::AudioFile file;
    std::string error;
    EXPECT_TRUE(file.read(path, error)) << error;
    return file.channels;
}

// Renders every algorithm through `tool` (in the environment `prefix` gives it) and through the
// development build's own tool and bundle: the output must not differ in a single sample.
inline void expectRendersLikeTheBuild(const std::string& prefix, const std::string& tool,
                                      const std::string& folder)
{
    const std::string input = folder + "/in.wav";
    writeTestInput(input);
    for (const auto& algorithm : scorchwire::kAlgorithmTable) {
        const std::string settings = std::string(" --quiet --algorithm ") + shellQuoted(algorithm.name)
                                   + " --set 5=0.7 --set 6=0.6 " + shellQuoted(input) + " ";
        const std::string packaged = folder + "/packaged.wav";
        const std::string built = folder + "/built.wav";
        const auto result = run(prefix + shellQuoted(tool) + settings + shellQuoted(packaged));
        ASSERT_EQ(result.status, 0) << algorithm.name << ": " << result.output;
        ASSERT_EQ(run(shellQuoted(SCORCHWIRE_RENDER_PATH) + settings + shellQuoted(built)).status, 0);
        const auto samples = readSamples(packaged);
        EXPECT_TRUE(samples == readSamples(built)) << algorithm.name;
        float peak = 0.0f;
        for (const auto& channel : samples)
            for (float s : channel)
                peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.01f) << algorithm.name;
    }
}

// The number of parameters that `scorchwire-render --list-params` shows (list entries are the
// indented lines below their parameter).
inline int listedParameters(const std::string& output)
{
    std::istringstream lines(output);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '\t')
            ++count;
    return count;
}

// Loads the bundle through the host library as a host does: its parameters and the version
// that its factory gives its classes.
inline void expectBundleAsHostsSeeIt(const std::string& bundle)
{
    scorchwire::host::PluginModule module;
    ASSERT_TRUE(module.load(bundle)) << module.error();
    scorchwire::host::RunLoop runLoop;
    scorchwire::host::HostContext context("Packaging Test", &runLoop);
    {
        scorchwire::host::HostedPlugin plugin(context);
        std::string error;
        ASSERT_TRUE(plugin.create(module.factory(), error)) << error;
        ASSERT_NE(plugin.controller(), nullptr);
        EXPECT_EQ(plugin.controller()->getParameterCount(), kParameterCount);
    }
    Steinberg::IPluginFactory2* factory2 =
        scorchwire::host::queryTo<Steinberg::IPluginFactory2>(module.factory());
    ASSERT_NE(factory2, nullptr);
    for (Steinberg::int32 i = 0; i < module.factory()->countClasses(); ++i) {
        Steinberg::PClassInfo2 info{};
        ASSERT_EQ(factory2->getClassInfo2(i, &info), Steinberg::kResultOk);
        EXPECT_STREQ(info.version, scorchwire::kVersionString) << info.name;
    }
    factory2->release();

    // moduleinfo.json, which hosts read instead of loading the module, names the same version.
    const std::string moduleInfo = readFile(bundle + "/Contents/Resources/moduleinfo.json");
    const std::string versionField = std::string("\"Version\": \"") + scorchwire::kVersionString + "\"";
    size_t fields = 0;
    size_t matching = 0;
    for (size_t at = moduleInfo.find("\"Version\":"); at != std::string::npos;
         at = moduleInfo.find("\"Version\":", at + 1)) {
        ++fields;
        matching += moduleInfo.compare(at, versionField.size(), versionField) == 0;
    }
    EXPECT_EQ(fields, 3u) << "the module and its two classes";
    EXPECT_EQ(matching, fields);
}

// What the editor of the bundle, loaded through the host library (in a child process) and opened
// offscreen as a host opens it, offers in its preset menu: its text, one line per entry (see
// IEditorSnapshot). Empty, and a test failure, when the editor cannot be opened or described.
std::string editorPresetMenu(const std::string& bundle);

// The factory presets of the source tree, by their paths below its presets folder, in menu order.
std::vector<std::string> factoryPresets();
// The entries of a preset menu's text whose file lies in the bundle's shipped preset folder, by
// their paths below that folder, in menu order.
std::vector<std::string> shippedPresetsOffered(const std::string& menu, const std::string& bundle);

} // namespace packagetest
