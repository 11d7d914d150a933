// Hosts unload a module when its last instance goes and load it again later. The libraries that
// the editor brings in (pango, and glib's type system under it) cannot be unloaded safely once
// used: glib keeps pointers into them for the rest of the process. This test program links no
// pango of its own, as hosts do not, so the module's libraries really come and go with it.

#include "TempFolders.h"
#include "HostContext.h"
#include "HostedPlugin.h"
#include "PluginModule.h"
#include "RunLoop.h"

#include "editor/IEditorSnapshot.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace Steinberg;
using namespace scorchwire;

DEF_CLASS_IID(scorchwire::IEditorSnapshot)

namespace {

// One load of the module: an instance whose editor draws offscreen, then everything released and
// the module closed. True when the editor drew.
bool loadDrawAndUnload(const std::string& png)
{
    host::PluginModule module;
    if (!module.load(SCORCHWIRE_BUNDLE_PATH))
        return false;
    host::RunLoop runLoop;
    host::HostContext context("Reload Test", &runLoop);
    host::HostedPlugin plugin(context);
    std::string error;
    if (!plugin.create(module.factory(), error))
        return false;
    IPlugView* view = plugin.controller()->createView(Vst::ViewType::kEditor);
    if (!view)
        return false;
    bool drawn = false;
    {
        FUnknownPtr<IEditorSnapshot> snapshot(view);
        drawn = snapshot && snapshot->openOffscreen() == kResultOk
             && snapshot->renderToPNG(png.c_str(), 1.0) == kResultOk;
    }
    view->release();
    plugin.destroy();
    module.unload();
    return drawn;
}

} // namespace

TEST(ModuleReload, TheEditorWorksAfterTheModuleWasUnloadedAndLoadedAgain)
{
    char folder[] = "/tmp/scorchwire-reload-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string png = std::string(folder) + "/editor.png";
    // In a child process, so that a crash fails this test rather than the whole program.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("XDG_DATA_HOME", folder, 1);
        const bool ok = loadDrawAndUnload(png) && loadDrawAndUnload(png) && loadDrawAndUnload(png);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the process died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    scorchwire::test::removeFolder(folder);
}
