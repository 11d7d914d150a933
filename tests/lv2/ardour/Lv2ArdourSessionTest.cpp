// The LV2 plug-in in a real host: Ardour's headless tool (ardour7-lua, Dummy backend) records a
// take of the backend's sine sweep, puts Scorchwire (LV2, stereo or mono) on the track and sets its
// ports through Ardour's controls, exports (ardour7-export), saves, reopens in a new process and
// exports again. The ports and the plug-in's state come back as saved, and the exports sound as
// the VST 3 plug-in renders the take (scorchwire-render) with the same values.

#include "AudioFile.h"

#include "lv2/Lv2Description.h"
#include "model/ProcessorState.h"

#include <gtest/gtest.h>
#include <serd/serd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

using scorchwire::render::AudioFile;
namespace fs = std::filesystem;
namespace lv2 = scorchwire::lv2;
namespace processor_state = scorchwire::processor_state;

namespace {

constexpr int kRate = 48000;
constexpr double kTakeSeconds = 4.0;
// A fresh render glides its smoothers from their defaults for about a second, while in Ardour the
// plug-in has run with its values since they were set; the resonant filters' anti-denormal noise
// is at another point of its sequence when an instance has processed another number of samples.
// So the exports are compared after this lead-in, within the noise's reach: with Punch's make-up
// gain below, 4.5e-5 (stereo) and 9.5e-5 (mono) were measured; -70 dBFS leaves room for that.
// Two exports of the same session have been identical.
constexpr double kLeadInSeconds = 1.5;
constexpr double kTolerance = 3e-4;
// Ardour's headless tools now and then abort on their own (after an export, with or without a
// plug-in); a run that dies by a signal is tried again.
constexpr int kMaxTries = 4;

struct ToolRun {
    int status = -1;
    std::string output;
};

std::string quote(const std::string& text)
{
    return "'" + text + "'";
}

ToolRun run(const std::string& command)
{
    ToolRun result;
    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        result.output.clear();
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        if (!pipe)
            return result;
        std::array<char, 4096> buffer;
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            result.output.append(buffer.data(), n);
        const int status = pclose(pipe);
        const bool signalled = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) >= 128);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (!signalled)
            break;
    }
    return result;
}

// "port INDEX LABEL VALUE" lines: the port values as Ardour shows them.
std::map<int, float> ports(const std::string& output)
{
    std::map<int, float> values;
    std::istringstream lines(output);
    std::string line;
    const std::regex port("^port\t([0-9]+)\t[^\t]*\t(.*)$");
    std::smatch match;
    while (std::getline(lines, line))
        if (std::regex_match(line, match, port))
            values[std::stoi(match[1])] = std::stof(match[2]);
    return values;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The processor-state bytes of the plug-in's state as the snapshot names it (state-dir).
std::vector<uint8_t> savedState(const fs::path& session, const std::string& snapshot)
{
    std::smatch match;
    const std::string xml = readText(session / (snapshot + ".ardour"));
    const std::regex processor("<Processor id=\"([0-9]+)\"[^>]*type=\"lv2\"[\\s\\S]*?state-dir=\"([^\"]+)\"");
    if (!std::regex_search(xml, match, processor))
        return {};
    const std::string turtle = readText(session / "plugins" / match[1].str() / match[2].str() / "state.ttl");
    const std::regex chunk(std::string("<") + lv2::kStateKeyUri + "> \"\"\"([^\"]+)\"\"\"");
    if (!std::regex_search(turtle, match, chunk))
        return {};
    std::string text = match[1];
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    size_t size = 0;
    void* bytes = serd_base64_decode(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &size);
    std::vector<uint8_t> result(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
    serd_free(bytes);
    return result;
}

double largestDifferenceAfterLeadIn(const AudioFile& a, const AudioFile& b)
{
    double largest = 0.0;
    const size_t from = static_cast<size_t>(kLeadInSeconds * kRate);
    for (size_t c = 0; c < a.channels.size(); ++c)
        for (size_t i = from; i < a.frames(); ++i)
            largest = std::max(largest, std::fabs(static_cast<double>(a.channels[c][i]) - b.channels[c][i]));
    return largest;
}

struct Setting {
    int32_t parameter;
    double value;
};
// Hot Valve through the high-pass with Punch and Absorption: the values are not the ports'
// defaults, and "Distortion" and "Pre-Filter" take their menu entries.
constexpr Setting kSettings[] = {{scorchwire::kDistoSelect, 0.25}, {scorchwire::kFilterType, 0.5},
                                 {scorchwire::kCutoff, 0.3},       {scorchwire::kDistoParam1, 0.7},
                                 {scorchwire::kDistoParam2, 0.8},  {scorchwire::kPunch, 0.6},
                                 {scorchwire::kAbsorption, 0.4}};

uint32_t portIndex(int32_t parameter)
{
    for (uint32_t i = 0; i < lv2::kNumControlPorts; ++i)
        if (lv2::kControlPorts[i].parameter == parameter)
            return i;
    return 0;
}

class Lv2ArdourSession : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/scorchwire-lv2-ardour-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "home");
        // A private home (Ardour's configuration and caches), the built LV2 bundle only.
        environment = "HOME=" + quote((root / "home").string()) + " XDG_DATA_HOME=" + quote((root / "home").string())
                    + " LV2_PATH=" + quote(SCORCHWIRE_LV2_FOLDER) + " ";
    }
    void TearDown() override { fs::remove_all(root); }

    ToolRun lua(const std::string& arguments)
    {
        return run(environment + "ardour7-lua " + quote(SCORCHWIRE_ARDOUR_LV2_SCRIPT) + " " + arguments);
    }
    bool exportTo(const std::string& snapshot, const fs::path& file)
    {
        const ToolRun exported = run(environment + "ardour7-export -b float -o " + quote(file.string()) + " "
                                 + quote(session().string()) + " " + snapshot);
        return exported.status == 0 && fs::exists(file);
    }
    fs::path session() const { return root / "session"; }

    fs::path root;
    std::string environment;
};

} // namespace

TEST_P(Lv2ArdourSession, ExportsMatchTheVst3RenderAndTheSessionReopensAsSaved)
{
    const lv2::Variant& variant = lv2::kVariants[GetParam()];
    const std::string channels = std::to_string(variant.channels);
    const std::string name = "scorchwire";
    // Mono into a mono master bus: no panner between the plug-in and the export.
    ASSERT_EQ(run(environment + "ardour7-new_session -s " + std::to_string(kRate) + " -m " + channels + " "
                  + quote(session().string()) + " " + name)
                  .status,
              0);
    const ToolRun recorded = lua("record " + quote(session().string()) + " " + name + " "
                             + std::to_string(kTakeSeconds) + " " + channels);
    ASSERT_NE(recorded.output.find("regions\t1"), std::string::npos) << recorded.output;
    ASSERT_TRUE(exportTo("dry", root / "dry.wav"));

    std::string values;
    std::map<int, float> expected;
    for (const Setting& s : kSettings) {
        values += std::to_string(portIndex(s.parameter)) + "=" + std::to_string(s.value) + ";";
        expected[static_cast<int>(portIndex(s.parameter))] = static_cast<float>(s.value);
    }
    const ToolRun inserted = lua("insert " + quote(session().string()) + " " + name + " " + variant.uri + " '" + values + "'");
    ASSERT_NE(inserted.output.find(std::string("plugin\t") + variant.uri + "\ttrue"), std::string::npos)
        << inserted.output;
    const std::map<int, float> set = ports(inserted.output);
    ASSERT_EQ(set.size(), lv2::kNumControlPorts) << inserted.output;
    for (const auto& [index, value] : expected)
        EXPECT_EQ(set.at(index), value) << "port " << index << " as Ardour shows it";
    const std::vector<uint8_t> state = savedState(session(), name);
    const processor_state::Contents contents = processor_state::read(state.data(), state.size());
    ASSERT_TRUE(processor_state::isWellFormed(state.data(), state.size())) << "the state in the saved session";
    for (const Setting& s : kSettings)
        EXPECT_EQ(contents.values[s.parameter], static_cast<double>(static_cast<float>(s.value)));
    ASSERT_TRUE(exportTo(name, root / "first.wav"));

    const ToolRun reopened = lua("reopen " + quote(session().string()) + " " + name);
    ASSERT_NE(reopened.output.find("closed"), std::string::npos) << reopened.output;
    EXPECT_EQ(ports(reopened.output), set) << "the reopened session's ports";
    EXPECT_EQ(savedState(session(), name), state) << "the plug-in's state after reopening and saving";
    ASSERT_TRUE(exportTo(name, root / "again.wav"));

    std::string render = std::string(SCORCHWIRE_RENDER_PATH) + " --quiet --block 1024";
    for (const Setting& s : kSettings)
        render += " --set " + std::to_string(s.parameter) + "=" + std::to_string(s.value);
    ASSERT_EQ(run(environment + render + " " + quote((root / "dry.wav").string()) + " "
                  + quote((root / "vst3.wav").string()))
                  .status,
              0);

    AudioFile first, again, vst3;
    std::string error;
    ASSERT_TRUE(first.read((root / "first.wav").string(), error)) << error;
    ASSERT_TRUE(again.read((root / "again.wav").string(), error)) << error;
    ASSERT_TRUE(vst3.read((root / "vst3.wav").string(), error)) << error;
    for (const AudioFile* file : {&first, &again, &vst3}) {
        ASSERT_EQ(file->channels.size(), static_cast<size_t>(variant.channels));
        ASSERT_EQ(file->frames(), first.frames());
        ASSERT_GT(file->frames(), static_cast<size_t>((kLeadInSeconds + 1.0) * kRate));
        for (const std::vector<float>& channel : file->channels)
            for (float sample : channel)
                ASSERT_TRUE(std::isfinite(sample));
    }
    const double fromVst3 = largestDifferenceAfterLeadIn(first, vst3);
    const double fromReopened = largestDifferenceAfterLeadIn(again, first);
    std::printf("%s: export against the VST 3 render %.3g, reopened against first %.3g\n", variant.name, fromVst3,
                fromReopened);
    EXPECT_LE(fromVst3, kTolerance);
    EXPECT_LE(fromReopened, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Lv2ArdourSession, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("Stereo") : std::string("Mono");
                         });
