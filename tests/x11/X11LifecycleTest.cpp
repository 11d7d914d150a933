#include "TestEditor.h"
#include "X11Display.h"
#include "X11TestHost.h"

#include "x11/X11Frame.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <memory>

using namespace Steinberg;
using namespace scorchwire::x11test;
namespace gui = scorchwire::gui;

namespace {
int openFileDescriptors()
{
    int count = 0;
    if (DIR* folder = opendir("/proc/self/fd"))
    {
        while (readdir(folder))
            ++count;
        closedir(folder);
    }
    return count;
}

constexpr uint32_t kRed = 0xFF0000;
} // namespace

TEST(X11LifecycleTest, OpeningAndClosingTwoHundredTimesLeaksNoXResourcesOrFileDescriptors)
{
    SCORCHWIRE_REQUIRE_DISPLAY();
    X11TestHost host(sharedDisplay()->name());
    ASSERT_TRUE(host.isConnected());
    ViewRect size(0, 0, 300, 200);
    auto* editor = new TestEditor(&size);

    auto cycle = [&] {
        ASSERT_EQ(host.attach(editor), kResultOk);
        ASSERT_TRUE(host.runUntil([&] { return host.pixelAt(host.getWindow(), 30, 30) == kRed; }));
        ASSERT_EQ(host.detach(editor), kResultOk);
        host.run(1);
    };
    cycle(); // first use loads fonts and caches that live as long as the process
    const int fds = openFileDescriptors();
    const int clients = host.clientCount();
    for (int i = 0; i < 200 && !testing::Test::HasFatalFailure(); ++i)
        cycle();
    host.run(50);
    EXPECT_EQ(editor->opens, 201);
    EXPECT_EQ(openFileDescriptors(), fds);
    if (clients >= 0)
    {
        EXPECT_EQ(host.clientCount(), clients) << "every display connection of the editor is closed";
    }
    EXPECT_TRUE(host.childrenOf(host.getWindow()).empty());
    EXPECT_EQ(host.getRunLoop().eventHandlerCount(), 0u);
    EXPECT_EQ(host.getRunLoop().timerCount(), 0u);
    editor->release();
}

TEST(X11LifecycleTest, ABrokenDisplayConnectionDetachesCleanly)
{
    SCORCHWIRE_REQUIRE_DISPLAY();
    // A display of its own, to be killed under the open editor.
    XvfbServer display;
    ASSERT_TRUE(display.isRunning());
    X11TestHost host(display.name());
    ASSERT_TRUE(host.isConnected());
    ViewRect size(0, 0, 300, 200);
    auto* editor = new TestEditor(&size);
    // The editor connects to the process's display, so point it at the doomed one meanwhile.
    const std::string shared = sharedDisplay()->name();
    setenv("DISPLAY", display.name().c_str(), 1);
    ASSERT_EQ(host.attach(editor), kResultOk);
    setenv("DISPLAY", shared.c_str(), 1);
    auto* window = dynamic_cast<gui::x11::X11Frame*>(editor->getFrame()->getPlatformFrame());
    ASSERT_NE(window, nullptr);
    host.run(30);

    display.kill();
    ASSERT_TRUE(host.runUntil([&] { return !window->isAlive(); }));
    EXPECT_EQ(host.getRunLoop().eventHandlerCount(), 0u);
    editor->view->invalid();
    host.run(30);
    EXPECT_EQ(host.detach(editor), kResultOk);
    EXPECT_EQ(host.getRunLoop().timerCount(), 0u);
    // And the editor opens again on a working display.
    X11TestHost next(shared);
    ASSERT_EQ(next.attach(editor), kResultOk);
    EXPECT_TRUE(next.runUntil([&] { return next.pixelAt(next.getWindow(), 30, 30) == kRed; }));
    EXPECT_EQ(next.detach(editor), kResultOk);
    editor->release();
}

TEST(X11LifecycleTest, WithoutADisplayOrRunLoopTheFrameStaysOffscreen)
{
    ViewRect size(0, 0, 300, 200);
    auto* editor = new TestEditor(&size);
    // No plug frame, so no run loop: the frame cannot take events and stays offscreen.
    ASSERT_EQ(editor->attached(reinterpret_cast<void*>(0x1234), kPlatformTypeX11EmbedWindowID), kResultOk);
    ASSERT_NE(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->getFrame()->getPlatformFrame(), nullptr);
    EXPECT_EQ(editor->removed(), kResultOk);
    editor->release();
}
