// The editor as a host shows it: the built bundle loaded, the editor attached to an X11 window of
// the test host, input injected as from a person, audio processed while the window is open.
#include "TempFolders.h"
#include "X11Display.h"
#include "X11TestHost.h"

#include "HostContext.h"
#include "HostedPlugin.h"
#include "ParameterChanges.h"
#include "PluginModule.h"

#include "model/ParameterIds.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace scorchwire::editortest {

using namespace Steinberg;
using namespace x11test;

namespace {

constexpr int32_t kBlock = 512;
constexpr uint8_t kLeftButton = 1;
constexpr uint32_t kReturnKey = 0xff0d, kControlKey = 0xffe3;
// The preset name display, at the editor's default size.
constexpr int kPresetNameX = 405, kPresetNameY = 55;

double processorValue(host::HostedPlugin& plugin, int32_t id)
{
    const std::vector<uint8_t> state = plugin.componentState();
    double value = -1;
    const size_t offset = 8 + 8 * size_t(id);
    if (state.size() >= offset + 8)
        std::memcpy(&value, state.data() + offset, sizeof value);
    return value;
}

// Processes a block of a sine at the amplitude, with the changes the host has collected.
void processSine(host::HostedPlugin& plugin, float amplitude, Vst::IParameterChanges* changes = nullptr)
{
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    for (int32_t i = 0; i < kBlock; ++i)
        in[size_t(i)] = amplitude * std::sin(2.0f * 3.14159265f * 220.0f * float(i) / 44100.0f);
    const float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {outL.data(), outR.data()};
    plugin.process(inputs, outputs, kBlock, changes);
}

// The sum of the window's pixel values over a rectangle (to see a display change).
uint64_t pixelSum(X11TestHost& host, int left, int top, int right, int bottom)
{
    uint64_t sum = 0;
    for (int y = top; y < bottom; y += 2)
        for (int x = left; x < right; x += 4) {
            const uint32_t pixel = host.pixelAt(host.getWindow(), x, y);
            sum += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
        }
    return sum;
}

bool stateHolds(host::HostedPlugin& plugin, const std::string& text)
{
    const std::vector<uint8_t> state = plugin.componentState();
    return std::search(state.begin(), state.end(), text.begin(), text.end()) != state.end();
}

// Time for the window manager and the host to do what a click makes them do.
void settle(X11TestHost& host)
{
    host.runUntil([] { return false; }, 300);
}

// The built bundle in a test host's window: the plug-in created and activated, its editor attached.
struct HostedEditor {
    explicit HostedEditor(const std::string& displayName)
        : window(displayName), context("Scorchwire X11 Test", &window.getRunLoop()), plugin(context)
    {
    }

    void open()
    {
        ASSERT_TRUE(window.isConnected());
        ASSERT_TRUE(module.load(SCORCHWIRE_BUNDLE_PATH)) << module.error();
        std::string error;
        ASSERT_TRUE(plugin.create(module.factory(), error)) << error;
        ASSERT_TRUE(plugin.activate(44100, kBlock, 2));
        view = plugin.controller()->createView(Vst::ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(window.attach(view), kResultTrue);
    }

    void close()
    {
        window.detach(view);
        view->release();
        plugin.deactivate();
        plugin.destroy();
    }

    X11TestHost window;
    host::HostContext context;
    host::PluginModule module;
    host::HostedPlugin plugin;
    IPlugView* view = nullptr;
};

} // namespace

TEST(EditorInHostWindowTest, DragDriveKnobMetersFollowAudioAndCloseWritesSettings)
{
    SCORCHWIRE_REQUIRE_DISPLAY();
    const std::string folder = test::usePrivateDataHome("scorchwire-editor-x11");
    ASSERT_FALSE(folder.empty());

    HostedEditor editor(sharedDisplay()->name());
    ASSERT_NO_FATAL_FAILURE(editor.open());
    X11TestHost& window = editor.window;
    host::HostedPlugin& plugin = editor.plugin;
    window.run(200);

    // Drag the drive knob (centre 400, 256) upwards.
    const double before = plugin.controller()->getParamNormalized(kDistoParam1);
    window.moveTo(400, 256);
    window.run(30);
    window.pressButton(kLeftButton);
    window.run(30);
    for (int y = 250; y >= 196; y -= 6) {
        window.moveTo(400, y);
        window.run(15);
    }
    window.releaseButton(kLeftButton);
    window.runUntil([&] { return plugin.controller()->getParamNormalized(kDistoParam1) > before + 0.2; });
    const double dragged = plugin.controller()->getParamNormalized(kDistoParam1);
    EXPECT_GT(dragged, before + 0.2);

    // The host hands the edits to the processor's next block.
    host::ParameterChanges changes;
    bool edited = false;
    for (const auto& edit : plugin.handler().edits)
        if (edit.id == Vst::ParamID(kDistoParam1)) {
            changes.add(edit.id, edit.value);
            edited = true;
        }
    EXPECT_TRUE(edited);
    processSine(plugin, 0.0f, &changes);
    EXPECT_NEAR(processorValue(plugin, kDistoParam1), dragged, 1e-6);

    // Silence, then a loud signal: the meters and scope (y 384 ... 480) light up from the ticks.
    for (int i = 0; i < 8; ++i) {
        processSine(plugin, 0.0f);
        window.run(20);
    }
    const uint64_t quiet = pixelSum(window, 41, 384, 757, 480);
    for (int i = 0; i < 8; ++i) {
        processSine(plugin, 0.9f);
        window.run(20);
    }
    const uint64_t loud = pixelSum(window, 41, 384, 757, 480);
    EXPECT_GT(loud, quiet + quiet / 10);

    editor.close();

    std::ifstream settings(folder + "/Hexafonics/Scorchwire/Scorchwire.conf");
    ASSERT_TRUE(settings.good());
    const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Resize=0.200000"), std::string::npos);
    EXPECT_NE(text.find("CurrentColor=#be961eff"), std::string::npos);
}

// Under a click-to-focus window manager, with a host that takes the keyboard as GTK hosts do.
TEST(EditorInHostWindowTest, ClickingIntoTheRenameFieldAndTypingRenamesThePreset)
{
    SCORCHWIRE_REQUIRE_MANAGED_DISPLAY();
    const std::string folder = test::usePrivateDataHome("scorchwire-editor-x11");
    ASSERT_FALSE(folder.empty());
    UseDisplay display(managedDisplay()->name());

    HostedEditor editor(managedDisplay()->name());
    ASSERT_NO_FATAL_FAILURE(editor.open());
    X11TestHost& window = editor.window;
    host::HostedPlugin& plugin = editor.plugin;
    ASSERT_TRUE(window.runUntil([&] { return window.inputFocus() == window.getFocusWindow(); }, 5000))
        << "the window manager focuses the host's new window";
    settle(window);
    const auto children = window.childrenOf(window.getWindow());
    ASSERT_EQ(children.size(), 1u);
    const xcb_window_t editorWindow = children.front();

    // A double click on the preset name opens the rename field, which takes the keyboard.
    window.moveTo(kPresetNameX, kPresetNameY);
    window.run(30);
    window.click(kLeftButton);
    window.click(kLeftButton);
    ASSERT_TRUE(window.runUntil([&] { return window.inputFocus() == editorWindow; }, 5000));
    settle(window);

    // As most people do: a click into the field before typing.
    window.moveTo(kPresetNameX + 30, kPresetNameY + 1);
    window.run(30);
    window.click(kLeftButton);
    settle(window);
    EXPECT_EQ(window.inputFocus(), editorWindow) << "the field keeps the keyboard";
    window.typeKeyWith(kControlKey, 'a');
    window.typeText("Scorched Earth");
    window.typeKey(kReturnKey);
    EXPECT_TRUE(window.runUntil([&] { return stateHolds(plugin, "Scorched Earth"); }, 5000))
        << "the processor's state holds the new name";
    EXPECT_EQ(window.hostKeyPresses, 0) << "no key reached the host's shortcuts";
    EXPECT_EQ(plugin.handler().dirtyStates, std::vector<bool>{true}) << "the host is told the project changed";

    editor.close();
}

} // namespace scorchwire::editortest
