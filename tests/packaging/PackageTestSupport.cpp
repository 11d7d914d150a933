#include "PackageTestSupport.h"

#include "editor/IEditorSnapshot.h"
#include "presets/PresetFolder.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstring>
#include <unistd.h>

DEF_CLASS_IID(scorchwire::IEditorSnapshot)

namespace packagetest {

using namespace Steinberg;

namespace {

// The child's part: the bundle loaded, its editor opened offscreen, its preset menu described and
// written to `out`. It ends the process without unloading anything: a module whose editor has used
// pango cannot be unloaded and loaded again in one process (pango's type names outlive its code,
// and its font set-up thread may still run).
[[noreturn]] void describePresetMenuAndExit(const std::string& bundle, int out)
{
    scorchwire::host::PluginModule module;
    scorchwire::host::RunLoop runLoop;
    scorchwire::host::HostContext context("Packaging Test", &runLoop);
    scorchwire::host::HostedPlugin plugin(context);
    std::string error;
    if (!module.load(bundle) || !plugin.create(module.factory(), error) || !plugin.controller())
        _exit(1);
    IPlugView* view = plugin.controller()->createView(Vst::ViewType::kEditor);
    FUnknownPtr<scorchwire::IEditorSnapshot> editor(view);
    std::vector<char> text(1 << 16);
    if (!editor || editor->openOffscreen() != kResultOk
        || editor->describePresetMenu(text.data(), int32(text.size())) != kResultOk)
        _exit(1);
    const size_t size = std::strlen(text.data());
    _exit(write(out, text.data(), size) == ssize_t(size) ? 0 : 1);
}

} // namespace

// A child process loads the module, so that the tests can open several bundles one after another.
std::string editorPresetMenu(const std::string& bundle)
{
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        describePresetMenuAndExit(bundle, channel[1]);
    }
    close(channel[1]);
    std::string menu;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        menu.append(buffer, size_t(n));
    close(channel[0]);
    int status = 0;
    const bool described = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
                        && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(described) << "the editor of " << bundle << " could not describe its preset menu";
    return described ? menu : std::string();
}

std::vector<std::string> factoryPresets()
{
    const std::string source = std::string(SCORCHWIRE_SOURCE_DIR) + "/resources/presets";
    std::vector<std::string> presets;
    scorchwire::collectPresetFiles(source, presets);
    EXPECT_FALSE(presets.empty()) << source;
    for (std::string& path : presets)
        path = scorchwire::pathBelowFolder(source, path);
    return presets;
}

std::vector<std::string> shippedPresetsOffered(const std::string& menu, const std::string& bundle)
{
    std::vector<std::string> offered;
    std::istringstream lines(menu);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string below =
            scorchwire::pathBelowFolder(bundle + "/Contents/Resources/Presets", line.substr(tab + 1));
        if (!below.empty())
            offered.push_back(below);
    }
    return offered;
}

} // namespace packagetest
