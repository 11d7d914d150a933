// scorchwire-render: the project's offline command-line host. Loads a VST 3 bundle as a host does
// and processes an audio file through it.
#include "AudioFile.h"
#include "PresetSession.h"
#include "RenderOptions.h"

#include "controller/Utf16Text.h"
#include "editor/IEditorSnapshot.h"
#include "presets/PresetNames.h"

#include "HostContext.h"
#include "HostedPlugin.h"
#include "ParameterChanges.h"
#include "PluginModule.h"
#include "RunLoop.h"

#include "ScorchwireVersion.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace scorchwire;
using namespace Steinberg;
using namespace Steinberg::Vst;

// Defines the interface ID of IEditorSnapshot in this program, which the FUnknownPtr query in
// pictureEditor compares against.
DEF_CLASS_IID(scorchwire::IEditorSnapshot)

namespace {

// Every failure after parsing exits with this code; success exits with 0.
constexpr int kExitBadInput = 2;
// The progress bar is drawn only for inputs longer than this many seconds of audio.
constexpr double kProgressMinSeconds = 5.0;
// An odd count gives the sorted timings a single middle value for the median.
constexpr int kBenchPasses = 7;

// Prints to stderr with the tool's prefix and returns the exit code, so callers can write return
// fail(...).
int fail(const std::string& message)
{
    std::fprintf(stderr, "scorchwire-render: %s\n", message.c_str());
    return kExitBadInput;
}

// A VST 3 string of 128 units as UTF-8.
std::string toUtf8(const String128 text)
{
    return utf16ToUtf8(text, 128);
}

bool exists(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

// The bundle beside the tool (a build folder, the portable archive), else where an install with
// the same prefix puts it (/usr/bin -> /usr/lib/vst3), else the user's own ~/.vst3 (a user
// install puts the tool into ~/.local/bin). When none exists, the first one, for the error.
std::string defaultPluginPath()
{
    const std::string bundle = "Scorchwire.vst3";
    char self[4096];
    // readlink does not add a NUL, so the string is built from the length n, with one byte kept
    // spare; on failure the bare bundle name is returned, which resolves against the current
    // folder.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return bundle;
    const std::string path(self, static_cast<size_t>(n));
    // Keeps the trailing slash: "/a/bin/tool" gives "/a/bin/", so the candidates are
    // "/a/bin/Scorchwire.vst3" and "/a/bin/../lib/vst3/Scorchwire.vst3".
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    std::vector<std::string> candidates = {folder + bundle, folder + "../lib/vst3/" + bundle};
    const char* home = std::getenv("HOME");
    // Only an absolute HOME adds a candidate.
    if (home && home[0] == '/')
        candidates.push_back(std::string(home) + "/.vst3/" + bundle);
    for (const auto& candidate : candidates)
        if (exists(candidate))
            return candidate;
    return candidates.front();
}

std::string valueString(IEditController* controller, ParamID id, ParamValue value)
{
    String128 text{};
    // An empty string stands for a value the controller cannot format.
    if (controller->getParamStringByValue(id, value, text) != kResultOk)
        return {};
    return toUtf8(text);
}

bool isNumber(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // Text counts as a number only when strtod reads all of it: "0" and "-12" count, "0.0 dB" does
    // not.
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

bool isListParameter(IEditController* controller, const ParameterInfo& info)
{
    if (info.flags & ParameterInfo::kIsList)
        return true;
    // A stepped parameter also counts as a list when its lowest value shows as text, such as "Hot
    // Valve" rather than "0".
    return info.stepCount > 1 && !isNumber(valueString(controller, info.id, 0.0));
}

void listParameters(IEditController* controller)
{
    const int32 count = controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, info) != kResultOk)
            continue;
        // One tab-separated row per parameter: index, ID, title, step count, default normalised
        // value and flags.
        std::printf("%d\t%u\t%s\t%d\t%g\t%d\n", i, info.id, toUtf8(info.title).c_str(),
                    info.stepCount, info.defaultNormalizedValue, info.flags);
        if (!isListParameter(controller, info))
            continue;
        // stepCount steps give stepCount+1 entries at k/stepCount, so 3 steps list 0, 1/3, 2/3 and
        // 1; a flagged list with stepCount 0 lists the single value at 0.
        for (int32 k = 0; k <= info.stepCount; ++k) {
            const double value = info.stepCount > 0 ? static_cast<double>(k) / info.stepCount : 0.0;
            std::printf("\t%s\n", valueString(controller, info.id, value).c_str());
        }
    }
}

// A parameter ID with its normalised value, ready for the first block's change queue.
struct ResolvedChange {
    ParamID id;
    double value;
};

bool findParameter(IEditController* controller, const std::string& key, ParameterInfo& found)
{
    if (!controller)
        return false;
    const int32 count = controller->getParameterCount();
    char* end = nullptr;
    // A key made only of digits is looked up as an ID and any other key as a title, so a parameter
    // titled "12" cannot be found by its title.
    const unsigned long numeric = std::strtoul(key.c_str(), &end, 10);
    const bool isId = !key.empty() && end && *end == '\0';
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, info) != kResultOk)
            continue;
        // The first parameter in index order that matches wins.
        if ((isId && info.id == numeric) || (!isId && toUtf8(info.title) == key)) {
            found = info;
            return true;
        }
    }
    return false;
}

bool resolveRequests(IEditController* controller, const std::vector<render::ParameterRequest>& requests,
                     std::vector<ResolvedChange>& changes, std::string& error)
{
    for (const auto& request : requests) {
        ResolvedChange change{};
        if (request.isAlgorithm) {
            ParameterInfo info{};
            // Without steps there are no entries to name, so a continuous "Disto Select" counts as
            // missing.
            if (!findParameter(controller, "Disto Select", info) || info.stepCount <= 0) {
                error = "the plug-in has no \"Disto Select\" parameter";
                return false;
            }
            bool matched = false;
            // Formats each step's value and compares it with the name, exactly and
            // case-sensitively; with 4 steps the values 0, 0.25, 0.5, 0.75 and 1 are tried in
            // turn.
            for (int32 k = 0; k <= info.stepCount && !matched; ++k) {
                const double value = static_cast<double>(k) / info.stepCount;
                if (valueString(controller, info.id, value) == request.key) {
                    change = {info.id, value};
                    matched = true;
                }
            }
            if (!matched) {
                error = "unknown algorithm \"" + request.key + "\"";
                return false;
            }
        } else {
            double value = 0;
            // The value is checked before the key, so a bad value is reported even for an unknown
            // parameter.
            if (!render::parseNormalised(request.value, value)) {
                error = "value \"" + request.value + "\" for " + request.key
                      + " is not a number from 0 to 1";
                return false;
            }
            ParameterInfo info{};
            if (findParameter(controller, request.key, info)) {
                change = {info.id, value};
            } else {
                char* end = nullptr;
                const unsigned long id = std::strtoul(request.key.c_str(), &end, 10);
                // A numeric key the controller does not list is taken as a raw ID only when there
                // is no controller to check against; with a controller it is an unknown parameter.
                if (controller || !end || *end != '\0') {
                    error = "unknown parameter \"" + request.key + "\"";
                    return false;
                }
                change = {static_cast<ParamID>(id), value};
            }
        }
        // A repeated parameter keeps its first position with the last value: "--set 5=0.2 --set
        // 5=0.7" sends 0.7 once.
        auto same = std::find_if(changes.begin(), changes.end(),
                                 [&](const ResolvedChange& c) { return c.id == change.id; });
        if (same != changes.end())
            same->value = change.value;
        else
            changes.push_back(change);
    }
    return true;
}

// Holds fixed block buffers sized to the plug-in's channel counts and pushes a file through the
// plug-in block by block; the bench calls run several times on the same buffers.
class Renderer {
public:
    Renderer(host::HostedPlugin& plugin, int blockSize) : plugin(plugin), blockSize(blockSize)
    {
        // At least one buffer per direction, so the channel mapping in run always has a buffer to
        // copy into and out of; the pointer arrays stay valid because these vectors are never
        // resized after construction.
        inBuffers.assign(static_cast<size_t>(std::max(plugin.inputChannels(), 1)),
                         std::vector<float>(static_cast<size_t>(blockSize)));
        outBuffers.assign(static_cast<size_t>(std::max(plugin.outputChannels(), 1)),
                          std::vector<float>(static_cast<size_t>(blockSize)));
        for (auto& b : inBuffers)
            inPointers.push_back(b.data());
        for (auto& b : outBuffers)
            outPointers.push_back(b.data());
    }

    // Processes the whole file block by block; the changes go into the first block, after which
    // afterFirstBlock runs (also when the file holds no frames).
    void run(const render::AudioFile& in, render::AudioFile& out,
             const std::vector<ResolvedChange>& changes, bool progress,
             const std::function<void()>& afterFirstBlock = {})
    {
        const size_t frames = in.frames();
        const size_t fileChannels = in.channels.size();
        out.sampleRate = in.sampleRate;
        // The output always has the input's channel count and length, whatever the plug-in's own
        // output count.
        out.channels.assign(fileChannels, std::vector<float>(frames));
        // The queue is built anew on each call, so every bench pass sends the same changes.
        host::ParameterChanges queue(static_cast<int>(changes.size()) + 1);
        for (const auto& c : changes)
            queue.add(c.id, c.value);

        int lastPercent = -1;
        for (size_t start = 0; start < frames; start += static_cast<size_t>(blockSize)) {
            // The last block may be short: 1000 frames in blocks of 512 give blocks of 512 and
            // 488.
            const int32_t n = static_cast<int32_t>(std::min<size_t>(blockSize, frames - start));
            for (size_t c = 0; c < inBuffers.size(); ++c) {
                // Plug-in inputs beyond the file's channels repeat the file's last channel, so a
                // mono file feeds both inputs of a stereo plug-in.
                const auto& src = in.channels[std::min(c, fileChannels - 1)];
                std::copy(src.begin() + static_cast<long>(start),
                          src.begin() + static_cast<long>(start) + n, inBuffers[c].begin());
            }
            // Parameter changes go only with the block that starts at frame 0.
            plugin.process(inPointers.data(), outPointers.data(), n, start == 0 ? &queue : nullptr);
            if (start == 0 && afterFirstBlock)
                afterFirstBlock();
            for (size_t c = 0; c < fileChannels; ++c) {
                // File channels beyond the plug-in's outputs take its last output, so a
                // mono-output plug-in fills both channels of a stereo file.
                const auto& src = outBuffers[std::min(c, outBuffers.size() - 1)];
                std::copy(src.begin(), src.begin() + n,
                          out.channels[c].begin() + static_cast<long>(start));
            }
            if (progress) {
                // Percent done after this block: 512 of 2048 frames gives 25, drawn as 6 '#' and
                // 19 '.'; the bar is redrawn only when the whole percent changes.
                const int percent = static_cast<int>(100.0 * (start + n) / frames);
                if (percent != lastPercent) {
                    const int filled = percent / 4;
                    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
                                 std::string(25 - filled, '.').c_str(), percent);
                    lastPercent = percent;
                }
            }
        }
        if (progress)
            std::fprintf(stderr, "\n");
        // An empty file runs no block, so the callback runs here, without any block having carried
        // the changes.
        if (frames == 0 && afterFirstBlock)
            afterFirstBlock();
    }

private:
    host::HostedPlugin& plugin;
    int blockSize;
    std::vector<std::vector<float>> inBuffers;
    std::vector<std::vector<float>> outBuffers;
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;
};

// Loads the file as the editor does, by its suffix: .vstpreset, .fxp or .fxb.
bool loadPreset(render::PresetSession& session, const std::string& path, std::string& error)
{
    bool loaded = false;
    // The suffix chooses the loader; the manager does the reading, and false from it means it did
    // not accept the file.
    if (endsWith(path, ".vstpreset"))
        loaded = session.presets().loadVstPreset(path);
    else if (endsWith(path, ".fxp") || endsWith(path, ".fxb"))
        loaded = session.presets().loadFxpChunk(path);
    else {
        error = path + ": not a .vstpreset, .fxp or .fxb file";
        return false;
    }
    if (!loaded)
        error = path + ": not a readable preset of this plug-in";
    return loaded;
}

// The processor's display messages go out on its 10 ms main-thread timer.
constexpr uint32_t kDisplayPeriodMs = 10;

// Opens the editor offscreen, lets one display period of the host's run loop pass so that the
// scope and meters receive the last block's data, and writes the picture.
bool pictureEditor(host::HostedPlugin& plugin, const std::vector<ResolvedChange>& changes, host::RunLoop& runLoop,
                   const std::string& path, double zoom, std::string& error)
{
    // A host tells the controller about the values it automated, so that the editor shows them.
    for (const ResolvedChange& change : changes)
        if (plugin.controller())
            plugin.controller()->setParamNormalized(change.id, change.value);
    IPlugView* view = plugin.controller() ? plugin.controller()->createView(ViewType::kEditor) : nullptr;
    if (!view) {
        error = "the plug-in has no editor";
        return false;
    }
    // Only an editor that offers IEditorSnapshot can be pictured offscreen; any other view fails
    // here.
    FUnknownPtr<IEditorSnapshot> snapshot(view);
    bool written = false;
    if (!snapshot || snapshot->openOffscreen() != kResultOk) {
        error = "the plug-in's editor cannot be pictured";
    } else {
        // Advancing the run loop by one display period lets timers due in that span fire before
        // the picture is taken.
        runLoop.advance(kDisplayPeriodMs);
        written = snapshot->renderToPNG(path.c_str(), zoom) == kResultOk;
        if (!written)
            error = "cannot write " + path;
    }
    // Clears the snapshot pointer before the view is released, on the failure path as well as on
    // success.
    snapshot = nullptr;
    view->release();
    return written;
}

double toDb(double level)
{
    // Silence gives -infinity, which printf shows as "-inf"; a level of 0.5 gives about -6.0 dB.
    return level > 0.0 ? 20.0 * std::log10(level) : -INFINITY;
}

double peakLevel(const render::AudioFile& file)
{
    // The largest absolute sample over all channels, where 1.0 is full scale.
    float peak = 0.0f;
    for (const auto& channel : file.channels)
        for (float s : channel)
            peak = std::max(peak, std::fabs(s));
    return peak;
}

double rmsLevel(const render::AudioFile& file)
{
    // Sums the squares in double over every sample of every channel together, so a stereo file
    // gives one figure; a full-scale sine gives about 0.707, that is -3.0 dB.
    double sum = 0.0;
    size_t count = 0;
    for (const auto& channel : file.channels) {
        for (float s : channel)
            sum += static_cast<double>(s) * s;
        count += channel.size();
    }
    // An empty file gives 0, shown as -inf.
    return count ? std::sqrt(sum / count) : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    render::RenderOptions options;
    std::string error;
    // A parse error prints the error line followed by the full usage.
    if (!render::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "scorchwire-render: %s\n%s", error.c_str(), render::usageText());
        return kExitBadInput;
    }
    if (options.help) {
        std::printf("%s", render::usageText());
        return 0;
    }
    if (options.version) {
        std::printf("scorchwire-render %s\n", kVersionString);
        return 0;
    }

    const std::string pluginPath = options.plugin.empty() ? defaultPluginPath() : options.plugin;
    host::RunLoop runLoop;
    host::HostContext context("scorchwire-render", &runLoop);
    // As locals they are destroyed in reverse order: presetSession before plugin, and plugin
    // before the module it was created from.
    host::PluginModule module;
    if (!module.load(pluginPath))
        return fail(module.error());
    host::HostedPlugin plugin(context);
    if (!plugin.create(module.factory(), error))
        return fail(pluginPath + ": " + error);

    // Listing needs only the loaded plug-in, not an input file.
    if (options.listParams) {
        if (!plugin.controller())
            return fail(pluginPath + ": the plug-in has no edit controller");
        listParameters(plugin.controller());
        return 0;
    }

    render::AudioFile input;
    if (!input.read(options.input, error))
        return fail(error);
    std::vector<ResolvedChange> changes;
    // Resolved before activation against the controller's parameter list; without a controller
    // only numeric IDs pass.
    if (!resolveRequests(plugin.controller(), options.requests, changes, error))
        return fail(error);

    const int32_t channels = static_cast<int32_t>(input.channels.size());
    // The plug-in is activated for the file's sample rate and channel count, in offline mode.
    if (!plugin.activate(input.sampleRate, options.blockSize, channels, kOffline))
        return fail(pluginPath + ": the plug-in refuses to process at "
                    + std::to_string(input.sampleRate) + " Hz");
    if (plugin.outputChannels() < 1)
        return fail(pluginPath + ": the plug-in has no audio output");

    // The session is always constructed but attached only when presets are used; its destructor's
    // detach does nothing if attach never ran.
    const bool usesPresets = !options.presetFile.empty() || !options.savePresetFile.empty();
    render::PresetSession presetSession(plugin);
    if (usesPresets && !presetSession.attach())
        return fail(pluginPath + ": presets need a plug-in with a separate, connected controller");
    // The preset is loaded before any block, so it forms the base that the --set changes override
    // in the first block.
    if (!options.presetFile.empty() && !loadPreset(presetSession, options.presetFile, error))
        return fail(error);
    bool presetSaved = false;
    // Stays empty without --save-preset, and run then skips the callback.
    std::function<void()> savePreset;
    if (!options.savePresetFile.empty())
        savePreset = [&] {
            presetSaved = presetSession.presets().writeVstPreset(options.savePresetFile);
        };

    Renderer renderer(plugin, options.blockSize);
    render::AudioFile output;
    // Length in seconds for the progress check and the summary: 96000 frames at 48000 Hz give 2.0
    // s.
    const double seconds = static_cast<double>(input.frames()) / input.sampleRate;

    if (options.bench) {
        std::vector<double> nsPerFrame;
        for (int pass = 0; pass < kBenchPasses; ++pass) {
            const auto begin = std::chrono::steady_clock::now();
            // Only the first pass saves the preset; later passes process the file again from
            // whatever state the previous pass left, with no reset in between.
            renderer.run(input, output, changes, false, pass == 0 ? savePreset : nullptr);
            const auto end = std::chrono::steady_clock::now();
            const double ns = std::chrono::duration<double, std::nano>(end - begin).count();
            // The max with 1 avoids dividing by zero for an empty file.
            nsPerFrame.push_back(ns / std::max<size_t>(input.frames(), 1));
        }
        std::sort(nsPerFrame.begin(), nsPerFrame.end());
        // With 7 passes, index 3 of the sorted timings is the median.
        const double median = nsPerFrame[nsPerFrame.size() / 2];
        // Realtime factor, the nanoseconds a frame lasts at this rate over those used: at 48000 Hz
        // a frame lasts about 20833 ns, so a median of 250 ns gives 83.3.
        const double realtime = 1e9 / input.sampleRate / median;
        if (savePreset && !presetSaved)
            return fail("cannot write the preset " + options.savePresetFile);
        std::printf("ns_per_frame=%.2f realtime=%.1f\n", median, realtime);
        return 0;
    }

    // The bar appears only on a terminal, without --quiet, for files longer than 5 s.
    const bool progress = !options.quiet && isatty(STDERR_FILENO) && seconds > kProgressMinSeconds;
    renderer.run(input, output, changes, progress, savePreset);
    // The picture is taken after the last block while the plug-in is still active, with the
    // resolved changes also passed to the controller.
    if (!options.editorPng.empty() && !pictureEditor(plugin, changes, runLoop, options.editorPng, options.editorZoom, error))
        return fail(error);
    plugin.deactivate();
    if (savePreset && !presetSaved)
        return fail("cannot write the preset " + options.savePresetFile);
    // A picture-only run has no OUTPUT, and no audio is written.
    if (options.output.empty())
        return 0;
    if (!output.write(options.output, error))
        return fail(error);
    // The summary goes to stdout, while errors and progress go to stderr.
    if (!options.quiet)
        std::printf("%s: %d Hz, %zu channel(s), %.2f s, peak %.1f dBFS, RMS %.1f dBFS\n",
                    options.output.c_str(), output.sampleRate, output.channels.size(), seconds,
                    toDb(peakLevel(output)), toDb(rmsLevel(output)));
    return 0;
}
