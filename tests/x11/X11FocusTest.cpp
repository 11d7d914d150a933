// Typing into a text field of a view embedded in a host's window, under a click-to-focus window
// manager (Openbox) and a host that takes the keyboard as GTK does (WM_TAKE_FOCUS, its own focus
// window), as most desktops and hosts are.
#include "FocusRequestWatch.h"
#include "TestEditor.h"
#include "X11Display.h"
#include "X11TestHost.h"

#include "x11/KeyboardFocus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Steinberg;
using namespace scorchwire::x11test;
namespace gui = scorchwire::gui;

namespace {
constexpr uint32_t kRed = 0xFF0000;
constexpr uint8_t kLeft = 1;
constexpr uint32_t kReturn = 0xff0d, kEscape = 0xff1b, kControl = 0xffe3;
// The middle of the name's place, and a place outside it.
constexpr int kNameX = 120, kNameY = 165;
constexpr int kOutsideX = 60, kOutsideY = 60;

class X11FocusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SCORCHWIRE_REQUIRE_MANAGED_DISPLAY();
        display = std::make_unique<UseDisplay>(managedDisplay()->name());
        host = std::make_unique<X11TestHost>(managedDisplay()->name());
        ASSERT_TRUE(host->isConnected());
        ViewRect size(0, 0, 400, 300);
        editor = new TestEditor(&size);
        editor->withNameField = true;
    }
    void TearDown() override
    {
        if (editor)
        {
            if (editor->isAttached())
                host->detach(editor);
            editor->release();
        }
        host.reset();
        display.reset();
    }
    void attach()
    {
        ASSERT_EQ(host->attach(editor), kResultOk);
        ASSERT_TRUE(host->runUntil([&] { return host->pixelAt(host->getWindow(), 30, 30) == kRed; }, 5000));
        // The window manager focuses the new window; the host takes the keyboard itself.
        ASSERT_TRUE(host->runUntil([&] { return host->inputFocus() == host->getFocusWindow(); }, 5000));
    }
    xcb_window_t child() const
    {
        const auto children = host->childrenOf(host->getWindow());
        return children.empty() ? XCB_NONE : children.front();
    }
    void clickAt(int x, int y)
    {
        host->moveTo(x, y);
        host->run(30);
        host->click(kLeft);
    }
    /** Time for the window manager and the host to do what a click makes them do, the host
        answering its events as promptly as a toolkit's main loop. */
    void settle() { host->runUntil([] { return false; }, 300); }
    void openNameField()
    {
        host->moveTo(kNameX, kNameY);
        host->run(30);
        host->click(kLeft);
        host->click(kLeft);
        ASSERT_TRUE(host->runUntil([&] { return editor->nameField && editor->nameField->isInTextEdit(); }));
        settle();
    }
    bool fieldOpen() const { return editor->nameField && editor->nameField->isInTextEdit(); }

    std::unique_ptr<UseDisplay> display;
    std::unique_ptr<X11TestHost> host;
    TestEditor* editor = nullptr;
};
} // namespace

TEST_F(X11FocusTest, AClickIntoTheOpenFieldKeepsItAndTheKeysReachIt)
{
    attach();
    openNameField();
    ASSERT_TRUE(fieldOpen());
    EXPECT_EQ(host->inputFocus(), child());

    // As most people do: a click into the field first. The window manager gives the host's
    // toplevel the keyboard, the host passes it to its focus window.
    clickAt(kNameX + 30, kNameY);
    settle();
    ASSERT_TRUE(fieldOpen()) << "the field stays open";
    EXPECT_EQ(host->inputFocus(), child()) << "and has the keyboard";

    host->typeKeyWith(kControl, 'a');
    host->typeText("Crunchy Lead 2");
    host->typeKey(kReturn);
    ASSERT_TRUE(host->runUntil([&] { return !fieldOpen(); }, 5000));
    EXPECT_EQ(editor->name, "Crunchy Lead 2");
    EXPECT_EQ(host->hostKeyPresses, 0) << "no key reached the host's shortcuts";
    EXPECT_TRUE(host->runUntil([&] {
        const xcb_window_t focus = host->inputFocus();
        return focus == host->getFocusWindow() || focus == host->getToplevel();
    })) << "typing over, the keyboard goes back to the host";
}

TEST_F(X11FocusTest, ReturnEscapeAClickOutsideOrAnotherApplicationCloseTheField)
{
    attach();
    enum class Close
    {
        Return,
        Escape,
        ClickOutside,
        AnotherApplication
    };
    const struct
    {
        Close close;
        std::string kept;
    } cases[] = {{Close::Return, "Typed"},
                 {Close::Escape, "Old Name"},
                 {Close::ClickOutside, "Typed"},
                 {Close::AnotherApplication, "Typed"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.close));
        editor->name = "Old Name";
        openNameField();
        ASSERT_TRUE(fieldOpen());
        host->typeKeyWith(kControl, 'a');
        host->typeText("Typed");
        host->run(50);
        switch (c.close)
        {
            case Close::Return: host->typeKey(kReturn); break;
            case Close::Escape: host->typeKey(kEscape); break;
            case Close::ClickOutside: clickAt(kOutsideX, kOutsideY); break;
            case Close::AnotherApplication: host->focusAnotherApplication(); break;
        }
        ASSERT_TRUE(host->runUntil([&] { return !fieldOpen(); }));
        EXPECT_EQ(editor->name, c.kept);
        settle();
    }
    EXPECT_EQ(host->hostKeyPresses, 0);
}

TEST_F(X11FocusTest, WithAnXEmbedHostTheFieldFollowsTheHostsActivation)
{
    host->speakXEmbed();
    attach();
    FocusRequestWatch watch(managedDisplay()->name(), child());
    ASSERT_TRUE(watch.isWatching());
    openNameField();
    ASSERT_TRUE(fieldOpen());
    EXPECT_GE(host->xembedFocusRequests, 1) << "the embedder is asked for its focus too";

    // Taking the keyboard deactivates the host's window (as GTK sees it): the field stays.
    clickAt(kNameX + 30, kNameY);
    settle();
    ASSERT_TRUE(fieldOpen());
    host->typeKeyWith(kControl, 'a');
    host->typeText("Warm");
    ASSERT_TRUE(host->runUntil([&] { return editor->nameField->getEditedText() == "Warm"; })) 
        << "typed: " << editor->nameField->getEditedText() << "; keys at the host: " << host->hostKeyPresses;

    // The keyboard back on the host's window, later than a click's answer: the field stays...
    host->run(uint32_t(gui::x11::KeyboardFocus::kReclaimTime.count()) + 100);
    xcb_set_input_focus(host->getConnection(), XCB_INPUT_FOCUS_PARENT, host->getFocusWindow(), XCB_CURRENT_TIME);
    settle();
    ASSERT_TRUE(fieldOpen());
    EXPECT_EQ(host->inputFocus(), host->getFocusWindow());
    // ...until the host's window loses it to another application, which only XEmbed tells.
    host->focusAnotherApplication();
    ASSERT_TRUE(host->runUntil([&] { return !fieldOpen(); }));
    EXPECT_EQ(editor->name, "Warm");
    watch.pump();
    EXPECT_TRUE(watch.errors.empty());
}
