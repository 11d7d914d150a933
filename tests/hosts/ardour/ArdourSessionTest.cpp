#include "ArdourHome.h"
#include "AudioFile.h"
#include "ChildProcess.h"
#include "SessionImport.h"

#include "lv2/Lv2Description.h"
#include "model/ParameterLabels.h"
#include "model/ParameterTable.h"
#include "model/ProcessorState.h"

#include "ForeignHosts.h"

#include <gtest/gtest.h>
#include <serd/serd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

// Scorchwire in a real host. Ardour's headless tool (ardour7-lua, Dummy backend) does what a user
// does: a new session with a stereo track, a known WAV file on it, the plug-in added and set
// through Ardour's controls, an export, save, close, reopen, and another export. The exports must
// sound as the render tool renders the same file with the same settings, the reopened session
// must hold every parameter as it was saved and sound the same. The same for the LV2 plug-in: its
// exports must sound as the render tool renders with the VST 3 plug-in.

using scorchwire::render::AudioFile;
using scorchwire::test::ArdourHome;
using scorchwire::test::Record;
using scorchwire::test::ScriptRun;
namespace fs = std::filesystem;

namespace {

const std::string kScripts = SCORCHWIRE_ARDOUR_SCRIPTS;
constexpr int kRate = 48000;
const char* const kSessionName = "scorchwire-session";
const char* const kTrackName = "Guitar"; // as common.lua names it

// Silence before the phrase. A fresh instance glides its smoothers from zero to their values over
// its first second or so, and takes the settings from the render tool with its first block, while
// in Ardour the plug-in has run on silence with them since they were set, before the export
// starts. Without a lead-in the two differed by up to 0.5 in the first 0.1 s (RageClip with
// Punch) and by less than 1e-4 after 0.3 ... 1.3 s. The block sizes themselves change nothing:
// the render tool's output is the same to the bit for blocks of 64 ... 4096 (Ardour's are 1024).
constexpr double kLeadInSeconds = 1.5;
constexpr double kPhraseSeconds = 2.0;
constexpr double kTailSeconds = 0.25;

// After the lead-in, over 20 runs of every setting below, Ardour's export and the render tool's
// output differed by at most 3.5e-5 (-89.2 dBFS), two exports of the same session by 3.6e-5
// (-88.8 dBFS): the resonant filters' anti-denormal noise (up to 2.1e-5 per filter) is at another
// point of its sequence when the plug-in has processed a different number of samples before.
constexpr double kTolerance = 1e-4;
// Ardour's headless tool aborts in one run in ten after an export, one in four when two run at
// once, with or without a plug-in on the track (heap corruption found during or after the
// export); 20 runs of every setting saw at most three aborts in a row. A run is tried this often
// before the test fails.
constexpr int kMaxTries = 10;

struct Setting {
    const char* name;
    const char* values; // "Title=normalised value;..." as Ardour's controls show the titles
};

const Setting kSettings[] = {
    {"FreshInstance", ""}, // a session made with the plug-in untouched reloads unchanged
    {"HotValve", "Disto Select=0.25;Disto Param1=0.7;Disto Param2=0.8"},
    {"TurboFuzzThroughLowpass", "filtertype=0.25;cutoff=0.35;resonance=0.4;Disto Select=0.625;Disto Param1=0.6"},
    {"QuadrafuzzBands", "Disto Select=1;Disto Param1=0.6;qfuzzeldrive=0.8;qfuzzehdrive=0.2"},
    {"RageClipWithPunch", "Disto Select=0.75;Disto Param1=0.5;Punch=0.8;Absorption=0.3"},
};

void PrintTo(const Setting& setting, std::ostream* out)
{
    *out << setting.name;
}

// The settings as the LV2 plug-in's controls name them: its port for each VST 3 parameter title.
std::string asLv2Settings(const std::string& values)
{
    std::string lv2;
    size_t start = 0;
    while (start < values.size()) {
        size_t end = values.find(';', start);
        if (end == std::string::npos)
            end = values.size();
        const std::string pair = values.substr(start, end - start);
        const size_t equals = pair.find('=');
        for (const scorchwire::ParameterSpec& parameter : scorchwire::kParameterTable)
            if (pair.substr(0, equals) == parameter.title && scorchwire::kParameterLabels[parameter.id])
                lv2 += std::string(scorchwire::kParameterLabels[parameter.id]) + pair.substr(equals) + ";";
        start = end + 1;
    }
    return lv2;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<std::string, double> parseSettings(const std::string& values)
{
    std::map<std::string, double> settings;
    size_t start = 0;
    while (start < values.size()) {
        size_t end = values.find(';', start);
        if (end == std::string::npos)
            end = values.size();
        const std::string pair = values.substr(start, end - start);
        const size_t equals = pair.find('=');
        settings[pair.substr(0, equals)] = std::stod(pair.substr(equals + 1));
        start = end + 1;
    }
    return settings;
}

// A plucked two-voice phrase, different in each channel, with silence before and after.
AudioFile guitarPhrase()
{
    AudioFile file;
    file.sampleRate = kRate;
    const size_t leadIn = static_cast<size_t>(kLeadInSeconds * kRate);
    const size_t phrase = static_cast<size_t>(kPhraseSeconds * kRate);
    file.channels.assign(2, std::vector<float>(leadIn + phrase + static_cast<size_t>(kTailSeconds * kRate)));
    const double roots[2][4] = {{110.0, 146.8, 164.8, 98.0}, {220.0, 196.0, 246.9, 130.8}};
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < phrase; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const int note = static_cast<int>(t / 0.5);
            const double since = t - 0.5 * note;
            const double f = roots[c][note];
            const double decay = std::exp(-4.0 * since) * std::min(1.0, since * 400.0);
            double v = 0.0;
            for (int h = 1; h <= 5; ++h)
                v += std::sin(2.0 * M_PI * f * h * since) / h;
            file.channels[c][leadIn + i] = static_cast<float>(0.45 * decay * v);
        }
    return file;
}

struct Difference {
    double largest = 0.0;
    double seconds = 0.0; // where
};

Difference difference(const AudioFile& a, const AudioFile& b)
{
    Difference d;
    for (size_t c = 0; c < a.channels.size(); ++c)
        for (size_t i = 0; i < a.frames(); ++i) {
            const double e = std::fabs(static_cast<double>(a.channels[c][i]) - b.channels[c][i]);
            if (e > d.largest)
                d = {e, static_cast<double>(i) / a.sampleRate};
        }
    return d;
}

std::string describe(const Difference& d)
{
    std::ostringstream text;
    text << std::setprecision(2) << d.largest << " (" << std::fixed << std::setprecision(1)
         << 20.0 * std::log10(d.largest + 1e-30) << " dBFS) at " << std::setprecision(3) << d.seconds << " s";
    return text.str();
}

std::map<std::string, double> parameters(const ScriptRun& run, const std::string& stage)
{
    std::map<std::string, double> values;
    for (const Record& r : run.all("param"))
        if (r.size() == 4 && r[1] == stage)
            values[r[2]] = std::stod(r[3]);
    return values;
}

class ArdourSession : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override
    {
        if (!ArdourHome::installed())
            GTEST_SKIP() << "Ardour is not installed (Debian package ardour; scripts/test.sh installs it)";
        if (scorchwire::test::kBundlesAreSanitized)
            GTEST_SKIP() << scorchwire::test::kSanitizedBundleNote;
        char pattern[] = "/tmp/scorchwire-ardour-XXXXXX";
        root = mkdtemp(pattern);
        home = std::make_unique<ArdourHome>(root, SCORCHWIRE_BUNDLE_PATH, SCORCHWIRE_LV2_BUNDLE_PATH,
                                            kScripts + "/config");
        session = root + "/" + kSessionName;
    }

    void TearDown() override
    {
        if (!root.empty())
            fs::remove_all(root);
    }

    // Runs a session script; a failure of the plug-in or of the script fails the test, an abort
    // of the host tool is tried again.
    ScriptRun run(const std::string& script, const std::vector<std::string>& args)
    {
        const ScriptRun result = home->runScript(kScripts + "/" + script, args, session, kMaxTries);
        for (const std::string& abort : result.aborts)
            std::cout << "[ardour7-lua] " << script << " " << abort << "; tried again\n";
        EXPECT_FALSE(result.hostAborted) << script << ": every one of " << kMaxTries
                                         << " tries aborted inside Ardour; last log:\n" << result.log;
        EXPECT_EQ(result.exitStatus, 0) << script << " failed:\n" << result.log;
        EXPECT_TRUE(result.has("closed")) << script << " did not close the session:\n" << result.log;
        return result;
    }

    static void expectScorchwireOnTheTrack(const ScriptRun& run)
    {
        const std::vector<Record> plugin = run.all("plugin");
        ASSERT_EQ(plugin.size(), 1u) << run.log;
        ASSERT_EQ(plugin[0].size(), 6u) << run.log;
        EXPECT_EQ(plugin[0][1], "Scorchwire");
        EXPECT_EQ(plugin[0][3], "2") << "audio inputs";
        EXPECT_EQ(plugin[0][4], "2") << "audio outputs";
        EXPECT_EQ(plugin[0][5], "true") << "active";
    }

    AudioFile readExport(const ScriptRun& run)
    {
        const std::vector<Record> exported = run.all("exported");
        AudioFile file;
        if (exported.size() != 1 || exported[0].size() != 2) {
            ADD_FAILURE() << "no export:\n" << run.log;
            return file;
        }
        std::string error;
        EXPECT_TRUE(file.read(exported[0][1], error)) << error;
        return file;
    }

    AudioFile renderToolOutput(const std::string& input, const std::map<std::string, double>& settings)
    {
        std::vector<std::string> arguments{SCORCHWIRE_RENDER_PATH, "--quiet"};
        for (const auto& [title, value] : settings) {
            arguments.push_back("--set");
            arguments.push_back(title + "=" + std::to_string(value));
        }
        const std::string output = root + "/render-tool.wav";
        arguments.push_back(input);
        arguments.push_back(output);
        const auto end = scorchwire::test::runProcess(arguments, home->environment(), root + "/render.log",
                                                      std::chrono::seconds(60));
        EXPECT_TRUE(end.exited && end.exitStatus == 0) << "the render tool failed";
        AudioFile file;
        std::string error;
        EXPECT_TRUE(file.read(output, error)) << error;
        return file;
    }

    void useAndReopen(const Setting& setting, const char* lv2Uri);

    // The LV2 plug-in's state in the saved session (plugins/<id>/<state-dir>/state.ttl, as the
    // session file names it): the processor-state bytes, holding the values that were set.
    void expectLv2StateHolds(const std::map<std::string, double>& settings)
    {
        const std::string xml = readText(session + "/" + kSessionName + ".ardour");
        std::smatch found;
        const std::regex processor("<Processor id=\"([0-9]+)\"[^>]*type=\"lv2\"[\\s\\S]*?state-dir=\"([^\"]+)\"");
        ASSERT_TRUE(std::regex_search(xml, found, processor)) << "no LV2 state in the session file";
        const std::string turtle = readText(session + "/plugins/" + found[1].str() + "/" + found[2].str() + "/state.ttl");
        const std::regex chunk(std::string("<") + scorchwire::lv2::kStateKeyUri + "> \"\"\"([^\"]+)\"\"\"");
        ASSERT_TRUE(std::regex_search(turtle, found, chunk)) << turtle;
        std::string text = found[1];
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        size_t size = 0;
        void* decoded = serd_base64_decode(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &size);
        const std::vector<uint8_t> bytes(static_cast<uint8_t*>(decoded), static_cast<uint8_t*>(decoded) + size);
        serd_free(decoded);
        ASSERT_TRUE(scorchwire::processor_state::isWellFormed(bytes.data(), bytes.size()));
        const auto contents = scorchwire::processor_state::read(bytes.data(), bytes.size());
        for (const scorchwire::ParameterSpec& parameter : scorchwire::kParameterTable) {
            if (settings.count(parameter.title)) {
                EXPECT_EQ(contents.values[parameter.id], static_cast<double>(static_cast<float>(settings.at(parameter.title))))
                    << parameter.title << " in the saved state";
            }
        }
    }

    std::string root;
    std::string session;
    std::unique_ptr<ArdourHome> home;
};

} // namespace

// The user's steps with the VST 3 plug-in, or with the LV2 plug-in of lv2Uri; the render tool
// always renders with the VST 3 plug-in.
void ArdourSession::useAndReopen(const Setting& setting, const char* lv2Uri)
{
    const std::map<std::string, double> settings = parseSettings(setting.values);
    const std::string controls = lv2Uri ? asLv2Settings(setting.values) : setting.values;
    const std::map<std::string, double> controlSettings = parseSettings(controls);

    const std::string& scan = home->scanOutput();
    ASSERT_NE(scan.find("Found Plugin: Scorchwire"), std::string::npos) << scan;
    ASSERT_EQ(scan.find("[ERROR]"), std::string::npos) << scan;

    const ScriptRun created = run("new_session.lua", {session, kSessionName});
    ASSERT_TRUE(created.finished() && created.has("created")) << created.log;

    const AudioFile input = guitarPhrase();
    const std::string inputPath = root + "/guitar.wav";
    std::string error;
    ASSERT_TRUE(input.write(inputPath, error)) << error;
    ASSERT_TRUE(scorchwire::test::importAudio(session, kSessionName, kTrackName, "guitar", input, error)) << error;

    std::vector<std::string> useArgs{session, kSessionName, controls, "first"};
    if (lv2Uri)
        useArgs.push_back(lv2Uri);
    const ScriptRun used = run("use_plugin.lua", useArgs);
    ASSERT_TRUE(used.finished()) << used.log;
    ASSERT_NO_FATAL_FAILURE(expectScorchwireOnTheTrack(used));
    const std::map<std::string, double> fresh = parameters(used, "fresh");
    const std::map<std::string, double> set = parameters(used, "set");
    ASSERT_FALSE(fresh.empty()) << used.log;
    for (const auto& [title, value] : controlSettings) {
        ASSERT_EQ(set.count(title), 1u) << title;
        EXPECT_NEAR(set.at(title), value, 1e-6) << title << " as Ardour shows it";
    }
    for (const auto& [title, value] : fresh) {
        if (controlSettings.count(title) == 0) {
            EXPECT_EQ(set.at(title), value) << title << " changed without being set";
        }
    }
    EXPECT_TRUE(used.has("saved")) << used.log;
    if (lv2Uri)
        expectLv2StateHolds(settings);

    const ScriptRun reopened = run("reopen_session.lua", {session, kSessionName, "reopened"});
    ASSERT_TRUE(reopened.finished()) << reopened.log;
    ASSERT_NO_FATAL_FAILURE(expectScorchwireOnTheTrack(reopened));
    EXPECT_EQ(parameters(reopened, "reopened"), set) << "the reopened session changed parameters";

    const AudioFile first = readExport(used);
    const AudioFile again = readExport(reopened);
    const AudioFile reference = renderToolOutput(inputPath, settings);
    for (const AudioFile* file : {&first, &again, &reference}) {
        ASSERT_EQ(file->sampleRate, kRate);
        ASSERT_EQ(file->channels.size(), 2u);
        ASSERT_EQ(file->frames(), input.frames());
    }
    for (const std::vector<float>& channel : first.channels)
        for (float sample : channel)
            ASSERT_TRUE(std::isfinite(sample));

    const Difference fromRenderTool = difference(first, reference);
    const Difference fromReopened = difference(again, first);
    std::cout << setting.name << (lv2Uri ? " (LV2)" : "") << ": Ardour's export against the render tool "
              << describe(fromRenderTool) << "; reopened against first " << describe(fromReopened) << "\n";
    EXPECT_LE(fromRenderTool.largest, kTolerance);
    EXPECT_LE(fromReopened.largest, kTolerance);
}

TEST_P(ArdourSession, ExportsAsTheRenderToolAndReopensUnchanged)
{
    useAndReopen(GetParam(), nullptr);
}

TEST_P(ArdourSession, Lv2ExportsAsTheVst3RenderToolAndReopensUnchanged)
{
    useAndReopen(GetParam(), scorchwire::lv2::kVariants[0].uri);
}

INSTANTIATE_TEST_SUITE_P(Ardour, ArdourSession, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });
