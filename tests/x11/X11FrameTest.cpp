/*
 * Tests the X11 plug frame by attaching a TestEditor to an X11TestHost window on the shared Xvfb
 * display and driving it with synthetic input. SetUp builds the host and the editor, each test
 * attaches, then pumps the host's run loop with run or runUntil until the views report events or
 * the window shows the expected pixels. TearDown detaches only if the editor is still attached and
 * then releases it. The tests cover the XEmbed child and its teardown, pointer, wheel and keys,
 * focus requests, run loop hand-over, redraw coalescing, resizing and scaling, XDND drops, timers,
 * reattaching, losing the host window, screenshots and opening web addresses.
 */
#include "FakePrograms.h"
#include "FocusRequestWatch.h"
#include "TestEditor.h"
#include "X11Display.h"
#include "X11TestHost.h"
#include "XdndSource.h"

#include "x11/X11Frame.h"

#include "timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace scorchwire::x11test;
namespace gui = scorchwire::gui;

namespace {
// Pixels compare as 0xRRGGBB from pixelAt. Red at (30, 30) of the host's window is the sign that
// the editor has drawn.
constexpr uint32_t kRed = 0xFF0000;
// Seen where the red view does not reach, for example at (10, 10) of the child.
constexpr uint32_t kGrey = 0x3C3C3C;
// XTest button numbers.
constexpr uint8_t kLeft = 1, kRight = 3, kWheelUp = 4, kWheelDown = 5, kWheelLeft = 6, kWheelRight = 7;

class X11FrameTest : public ::testing::Test
{
protected:
    // When the macro skips or fails, the test body does not run and editor stays null.
    void SetUp() override
    {
        SCORCHWIRE_REQUIRE_DISPLAY();
        host = std::make_unique<X11TestHost>(sharedDisplay()->name());
        ASSERT_TRUE(host->isConnected());
        ViewRect size(0, 0, 400, 300);
        // The editor is reference counted and owned through this raw pointer until TearDown
        // releases it.
        editor = new TestEditor(&size);
    }
    void TearDown() override
    {
        // The null check covers a SetUp that stopped before the editor was made.
        if (editor)
        {
            if (editor->isAttached())
                host->detach(editor);
            editor->release();
        }
    }
    void attach()
    {
        ASSERT_EQ(host->attach(editor), kResultOk);
        // Waiting for the first drawn pixel means every test starts with a painted window.
        ASSERT_TRUE(host->runUntil([&] { return host->pixelAt(host->getWindow(), 30, 30) == kRed; }));
    }
    xcb_window_t child() const
    {
        // The editor's window is the only child of the host's window once attached; XCB_NONE
        // stands for no child.
        const auto children = host->childrenOf(host->getWindow());
        return children.empty() ? XCB_NONE : children.front();
    }
    /** Moves the pointer and waits until the window has seen it (the server may otherwise
        deliver a following press before it has moved the pointer). */
    void pointAt(int x, int y)
    {
        // The count is taken before moveTo, so the wait ends only on a motion that follows this
        // call.
        const size_t moves = editor->view->moves.size();
        host->moveTo(x, y);
        ASSERT_TRUE(host->runUntil([&] { return editor->view->moves.size() > moves; }));
    }
    gui::x11::X11Frame* platformFrame() const
    {
        // Yields null when the platform frame is not an X11Frame.
        return dynamic_cast<gui::x11::X11Frame*>(editor->getFrame()->getPlatformFrame());
    }

    std::unique_ptr<X11TestHost> host;
    TestEditor* editor = nullptr;
};
} // namespace

TEST_F(X11FrameTest, AttachMakesAnXEmbedChildOnTheHostsRunLoopAndRemovedTakesEverythingBack)
{
    // Of the three platform types, only the X11 embed window ID is accepted.
    EXPECT_EQ(editor->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(editor->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(editor->isPlatformTypeSupported(kPlatformTypeNSView), kResultFalse);
    attach();

    const xcb_window_t window = child();
    ASSERT_NE(window, XCB_NONE);
    EXPECT_EQ(host->sizeOf(window), std::make_pair(400, 300));
    // _XEMBED_INFO holds a version and a flags word; bit 0 of the flags is the XEmbed mapped flag.
    const auto info = host->property32(window, "_XEMBED_INFO");
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[1] & 1u, 1u) << "mapped flag";
    // Attaching adds exactly one event handler to the host's run loop and makes that loop the one
    // the TickService uses.
    EXPECT_EQ(host->getRunLoop().eventHandlerCount(), 1u);
    EXPECT_EQ(TickService::instance().activeRunLoop(), &host->getRunLoop());
    EXPECT_EQ(host->pixelAt(window, 10, 10), kGrey);

    ASSERT_EQ(host->detach(editor), kResultOk);
    host->run(20);
    // After detaching, the child window, the handler, every timer and the TickService's loop must
    // all be gone.
    EXPECT_TRUE(host->childrenOf(host->getWindow()).empty());
    EXPECT_EQ(host->getRunLoop().eventHandlerCount(), 0u);
    EXPECT_EQ(host->getRunLoop().timerCount(), 0u);
    EXPECT_EQ(TickService::instance().activeRunLoop(), nullptr);
}

TEST_F(X11FrameTest, MouseButtonsMotionWheelAndDoubleClicksReachTheViews)
{
    attach();
    host->moveTo(50, 40);
    ASSERT_TRUE(host->runUntil([&] { return editor->view->enters == 1; }));
    host->click(kLeft);
    ASSERT_TRUE(host->runUntil([&] { return editor->view->ups.size() == 1; }));
    ASSERT_EQ(editor->view->downs.size(), 1u);
    EXPECT_EQ(editor->view->downs[0].buttons(), gui::kLButton);
    EXPECT_EQ(editor->view->downs[0].where, gui::CPoint(50, 40)) << "the parent's (frame) coordinates";

    // Two quick presses: the second is a double click, and the third starts counting again.
    host->click(kLeft);
    host->click(kLeft);
    ASSERT_TRUE(host->runUntil([&] { return editor->view->downs.size() == 3; }));
    EXPECT_TRUE(editor->view->downs[1].buttons.isDoubleClick());
    EXPECT_FALSE(editor->view->downs[2].buttons.isDoubleClick()) << "a third press starts over";

    host->click(kRight);
    ASSERT_TRUE(host->runUntil([&] { return editor->view->downs.size() == 4; }));
    EXPECT_EQ(editor->view->downs[3].buttons.getButtonState(), gui::kRButton);

    // The press, a move that the view has seen, and the release make a drag. This is the fifth
    // release: one left click, two more left clicks, one right click, and this one.
    host->pressButton(kLeft);
    pointAt(60, 45);
    host->releaseButton(kLeft);
    ASSERT_TRUE(host->runUntil([&] { return editor->view->ups.size() == 5; }));
    ASSERT_FALSE(editor->view->moves.empty());
    EXPECT_TRUE(editor->view->moves.back().buttons.isLeftButton()) << "dragging";

    // Up, up, down sum to 1 + 1 - 1 = 1 on the vertical wheel.
    host->click(kWheelUp);
    host->click(kWheelUp);
    host->click(kWheelDown);
    ASSERT_TRUE(host->runUntil([&] { return editor->view->wheel == 1.f; }));

    // This point lies in the window but off the view, so the view sees its exit. Leaving the
    // window afterwards must not count a second enter.
    host->moveTo(300, 250);
    ASSERT_TRUE(host->runUntil([&] { return editor->view->exits == 1; }));
    host->moveTo(390, 290);
    host->moveTo(500, 500); // out of the editor's window
    host->run(30);
    EXPECT_EQ(editor->view->enters, 1);
}

TEST_F(X11FrameTest, WheelButtonsArriveAsVerticalAndHorizontalSteps)
{
    attach();
    pointAt(50, 40);
    const struct
    {
        uint8_t button;
        float vertical, horizontal;
    } cases[] = {{kWheelUp, 1, 0}, {kWheelDown, -1, 0}, {kWheelLeft, 0, -1}, {kWheelRight, 0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.button));
        // Both axes are cleared before each button so that only that button's step is measured.
        editor->view->wheel = editor->view->wheelX = 0;
        host->click(c.button);
        ASSERT_TRUE(host->runUntil([&] { return editor->view->wheel != 0 || editor->view->wheelX != 0; }));
        // The extra 10 ms lets a stray second step show up before the values are checked.
        host->run(10);
        EXPECT_EQ(editor->view->wheel, c.vertical);
        EXPECT_EQ(editor->view->wheelX, c.horizontal);
    }
    // Buttons 4 to 7 only scroll and must not show up as mouse downs.
    EXPECT_TRUE(editor->view->downs.empty()) << "wheel buttons are no clicks";
}

TEST_F(X11FrameTest, KeysArriveAsTextAndVirtualKeysAndTheKeyboardGoingToAnotherApplicationTakesTheFocus)
{
    // The view takes the focus view on a click, so the keys that follow reach it.
    editor->wantsFocus = true;
    attach();
    pointAt(50, 40);
    host->click(kLeft);
    ASSERT_TRUE(host->runUntil([&] { return editor->getFrame()->getFocusView() == editor->view; }));
    host->typeKey('a');
    // The shifted press gives the capital letter together with the shift modifier.
    host->typeKey('a', true);
    host->typeKey('1');
    host->typeKey(0xff08); // BackSpace
    host->typeKey(0xff0d); // Return
    // The space keysym arrives as a virtual key with no character.
    host->typeKey(0x20);
    ASSERT_TRUE(host->runUntil([&] { return editor->view->keys.size() == 6; }));
    const auto& keys = editor->view->keys;
    EXPECT_EQ(keys[0].character, 'a');
    EXPECT_EQ(keys[1].character, 'A');
    EXPECT_EQ(keys[1].modifier, gui::MODIFIER_SHIFT);
    EXPECT_EQ(keys[2].character, '1');
    EXPECT_EQ(keys[3].virt, gui::VKEY_BACK);
    EXPECT_EQ(keys[4].virt, gui::VKEY_RETURN);
    EXPECT_EQ(keys[5].virt, gui::VKEY_SPACE);
    EXPECT_EQ(keys[5].character, 0);

    // The keyboard goes to another application: a text field would end its edit.
    host->focusAnotherApplication();
    // Losing the keyboard to another application takes the focus view away once.
    ASSERT_TRUE(host->runUntil([&] { return editor->view->focusLost == 1; }));
    EXPECT_EQ(editor->getFrame()->getFocusView(), nullptr);
}

TEST_F(X11FrameTest, TheKeyboardIsAskedForOnlyWhileTheWindowCanBeSeen)
{
    editor->wantsFocus = true;
    attach();
    // The watch is read only after pump, which gathers what it has seen so far.
    FocusRequestWatch watch(sharedDisplay()->name(), child());
    ASSERT_TRUE(watch.isWatching());

    // A press that reaches the window after the host hid it asks for nothing.
    pointAt(50, 40);
    host->click(kLeft);
    // The host hides the window right after the press, before it has been handled, so the press
    // must not ask for the keyboard.
    host->setEmbedWindowVisible(false);
    ASSERT_TRUE(host->runUntil([&] { return editor->view->downs.size() == 1; }));
    host->run(50);
    watch.pump();
    EXPECT_TRUE(watch.focusRequests.empty());

    // Seen again, a press asks. Hidden again at once, the keyboard falls back to the host's
    // window, soon after the press, but the window does not ask for it back.
    host->setEmbedWindowVisible(true);
    ASSERT_TRUE(host->runUntil([&] { return host->pixelAt(host->getWindow(), 30, 30) == kRed; }));
    pointAt(55, 45);
    host->click(kLeft);
    ASSERT_TRUE(host->runUntil([&] { return host->inputFocus() == child(); }));
    host->setEmbedWindowVisible(false);
    host->run(100);
    watch.pump();
    // Exactly one request is expected, for the child: the one made by the press while visible, and
    // none after the second hiding.
    EXPECT_EQ(watch.focusRequests, std::vector<xcb_window_t>{child()});
    EXPECT_TRUE(watch.errors.empty()) << "first error code " << int(watch.errors.front().code) << " of request "
                                      << int(watch.errors.front().majorOpcode);
    // The focus view survives because the keyboard went to the host's own window.
    EXPECT_EQ(editor->getFrame()->getFocusView(), editor->view) << "the host's own window is no other application";
}

TEST_F(X11FrameTest, ANewPlugFrameAfterAttachTakesOverTheWindowsWatchesAndTimers)
{
    attach();
    int ticks = 0;
    // A repeating 30 ms timer that counts its ticks across the hand-over.
    auto timer = gui::makeOwned<gui::CVSTGUITimer>([&](gui::CVSTGUITimer*) { ++ticks; }, 30, true);
    editor->view->invalid(); // a redraw pending across the hand-over

    // The previous loop comes back empty: every handler and timer has moved to the new loop, which
    // the TickService now uses.
    const std::unique_ptr<scorchwire::host::RunLoop> previous = host->handOverToNewRunLoop(editor);
    EXPECT_EQ(previous->eventHandlerCount(), 0u);
    EXPECT_EQ(previous->timerCount(), 0u);
    EXPECT_EQ(host->getRunLoop().eventHandlerCount(), 1u);
    EXPECT_EQ(TickService::instance().activeRunLoop(), &host->getRunLoop());

    pointAt(50, 40);
    host->click(kLeft);
    ASSERT_TRUE(host->runUntil([&] { return editor->view->downs.size() == 1; }));
    editor->view->colour = gui::CColor(0, 0, 255, 255);
    // A blue redraw after the hand-over shows that drawing runs from the new loop.
    editor->view->invalid();
    ASSERT_TRUE(host->runUntil([&] { return host->pixelAt(child(), 30, 30) == 0x0000FF; }));
    ticks = 0;
    host->run(200);
    // In 200 ms a 30 ms timer ticks about 6 times, so at least 4 allow for timing slack.
    EXPECT_GE(ticks, 4);

    ASSERT_EQ(host->detach(editor), kResultOk);
    EXPECT_EQ(host->getRunLoop().eventHandlerCount(), 0u);
    EXPECT_EQ(host->getRunLoop().timerCount(), 0u);
}

TEST_F(X11FrameTest, ManyInvalidationsGiveOneRedrawOfTheDirtyPartOnly)
{
    attach();
    host->run(50);
    const int drawsBefore = editor->view->draws;
    // A hundred invalidations share one pending redraw timer beyond the TickService's own timers.
    for (int i = 0; i < 100; ++i)
        editor->view->invalid();
    EXPECT_EQ(host->getRunLoop().timerCount(), 1u + TickService::instance().timerCount()) << "redraw pending";
    host->run(60);
    // One draw follows, and the redraw timer is gone again once idle.
    EXPECT_EQ(editor->view->draws, drawsBefore + 1);
    EXPECT_EQ(host->getRunLoop().timerCount(), TickService::instance().timerCount()) << "no timer while idle";

    editor->view->colour = gui::CColor(0, 0, 255, 255);
    editor->view->invalid();
    ASSERT_TRUE(host->runUntil([&] { return host->pixelAt(child(), 30, 30) == 0x0000FF; }));
}

TEST_F(X11FrameTest, ResizesAreAskedOfTheHostAndTheChildFollowsOnSize)
{
    attach();
    // A size request goes to the host once, and the child and frame follow it to 500 by 300.
    EXPECT_EQ(editor->requestViewSize(500, 350), kResultOk);
    EXPECT_EQ(host->resizeRequests, 1);
    host->run(20);
    EXPECT_EQ(host->sizeOf(child()), std::make_pair(500, 350));
    EXPECT_EQ(editor->getFrame()->getWidth(), 500);

    // The user's zoom scales the frame; the host is asked, the window follows onSize.
    editor->getFrame()->setZoom(1.5);
    EXPECT_EQ(editor->requestViewSize(600, 450), kResultOk);
    host->run(20);
    EXPECT_EQ(host->sizeOf(child()), std::make_pair(600, 450));
    ASSERT_TRUE(host->runUntil([&] { return host->pixelAt(child(), 30 * 1.5 + 5, 20 * 1.5 + 5) == kRed; }));
    EXPECT_EQ(host->pixelAt(child(), 25, 25), kGrey);
}

TEST_F(X11FrameTest, ContentScaleScalesTheWindowAndDrawingButNotTheZoom)
{
    FUnknownPtr<IPlugViewContentScaleSupport> scaling(static_cast<IPlugView*>(editor));
    ASSERT_TRUE(scaling);
    attach();
    // Scale 2 doubles the window from 400 by 300 to 800 by 600 and getSize reports 800, while the
    // frame keeps zoom 1 and width 400.
    EXPECT_EQ(scaling->setContentScaleFactor(2.f), kResultTrue);
    EXPECT_EQ(host->resizeRequests, 1) << "the host learns the scaled size";
    host->run(20);
    EXPECT_EQ(host->sizeOf(child()), std::make_pair(800, 600));
    ViewRect size;
    editor->getSize(&size);
    EXPECT_EQ(size.getWidth(), 800);
    EXPECT_EQ(editor->getFrame()->getZoom(), 1.0);
    EXPECT_EQ(editor->getFrame()->getWidth(), 400);
    // The red edge lies between (439, 239) and (441, 241) in device pixels, which is (220, 120) in
    // frame units at scale 2.
    ASSERT_TRUE(host->runUntil([&] { return host->pixelAt(child(), 439, 239) == kRed; }));
    EXPECT_EQ(host->pixelAt(child(), 441, 241), kGrey);

    // Mouse points come back in frame units.
    pointAt(100, 100);
    host->click(kLeft);
    ASSERT_TRUE(host->runUntil([&] { return editor->view->downs.size() == 1; }));
    // The device point (100, 100) divided by the scale 2 gives (50, 50) in frame units.
    EXPECT_EQ(editor->view->downs[0].where, gui::CPoint(50, 50));
}

TEST_F(X11FrameTest, FilesDroppedFromAnotherClientReachTheDropTarget)
{
    attach();
    // The list holds a comment line, a percent-encoded file URI, a localhost file URI and a web
    // address.
    XdndSource source(sharedDisplay()->name(),
                      "# dragged\r\nfile:///tmp/My%20Lead.vstpreset\r\nfile://localhost/tmp/b.fxp\r\nhttps://example.org/x\r\n");
    // Entering at (120, 90) has to find the child as the drop target and get one accepting status
    // back.
    ASSERT_TRUE(source.begin(120, 90));
    EXPECT_EQ(source.target, child());
    ASSERT_TRUE(host->runUntil([&] {
        source.pump();
        return source.statusCount == 1;
    }));
    EXPECT_TRUE(source.accepted);
    // Each position message is answered with a new status, so the move makes the count 2.
    source.move(130, 95);
    ASSERT_TRUE(host->runUntil([&] {
        source.pump();
        return source.statusCount == 2;
    }));
    source.drop();
    ASSERT_TRUE(host->runUntil([&] {
        source.pump();
        return source.finished;
    }));
    EXPECT_TRUE(source.finishedAccepted);
    // The finished message accepts with the copy action after exactly one selection request for
    // the data.
    EXPECT_EQ(source.finishedAction, source.actionCopy);
    EXPECT_EQ(source.selectionRequests, 1);
    EXPECT_EQ(editor->drops.log, "enter;move;drop;");
    EXPECT_EQ(editor->drops.where, gui::CPoint(130, 95));
    // The comment line gives no item, the two file URIs give decoded paths and the web address
    // stays text.
    ASSERT_EQ(editor->drops.items.size(), 3u);
    EXPECT_EQ(editor->drops.items[0], std::make_pair(gui::IDataPackage::kFilePath, std::string("/tmp/My Lead.vstpreset")));
    EXPECT_EQ(editor->drops.items[1], std::make_pair(gui::IDataPackage::kFilePath, std::string("/tmp/b.fxp")));
    EXPECT_EQ(editor->drops.items[2].first, gui::IDataPackage::kText);
}

TEST_F(X11FrameTest, LargeDropsArriveWholeInPiecesOrAreRefusedWhole)
{
    attach();
    const struct
    {
        int files;
        bool accepted;
    } cases[] = {{6000, true}, {30000, false}}; // about 300 KiB, and past the 1 MiB limit
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.files);
        std::string list;
        for (int i = 0; i < c.files; ++i)
            list += "file:///tmp/Presets/Factory%20preset%20number%20" + std::to_string(i) + ".vstpreset\r\n";
        editor->drops.log.clear();
        editor->drops.items.clear();
        // The source sends its data in 64 KiB pieces, so the large case has to be put together
        // from many transfers.
        XdndSource source(sharedDisplay()->name(), list, 64 * 1024);
        ASSERT_TRUE(source.begin(120, 90));
        source.drop();
        ASSERT_TRUE(host->runUntil([&] {
            source.pump();
            return source.finished;
        }, 10000));
        EXPECT_EQ(source.finishedAccepted, c.accepted);
        if (c.accepted)
        {
            EXPECT_GE(source.piecesSent, 6) << "pieces of 64 KiB and the closing empty one";
            ASSERT_EQ(editor->drops.items.size(), size_t(c.files));
            EXPECT_EQ(editor->drops.items.back().second,
                      "/tmp/Presets/Factory preset number " + std::to_string(c.files - 1) + ".vstpreset");
        }
        else
        {
            // A refused drop gives no items at all, not a partial list.
            EXPECT_TRUE(editor->drops.items.empty());
        }
    }
}

TEST_F(X11FrameTest, ADragThatLeavesDropsNothing)
{
    attach();
    XdndSource source(sharedDisplay()->name(), "file:///tmp/a.vstpreset\n");
    ASSERT_TRUE(source.begin(50, 50));
    ASSERT_TRUE(host->runUntil([&] {
        source.pump();
        return source.statusCount == 1;
    }));
    // A leave after enter ends the drag with nothing dropped and no items.
    source.leave();
    ASSERT_TRUE(host->runUntil([&] { return editor->drops.log == "enter;leave;"; }));
    EXPECT_TRUE(editor->drops.items.empty());
}

TEST_F(X11FrameTest, ViewTimersTickFromTheHostsRunLoopWhileAttached)
{
    int ticks = 0;
    auto timer = gui::makeOwned<gui::CVSTGUITimer>([&](gui::CVSTGUITimer*) { ++ticks; }, 30, true);
    host->run(100);
    // The timer exists before attach, but no run loop drives it until a window is attached.
    EXPECT_EQ(ticks, 0) << "no window, no ticks";
    attach();
    ticks = 0;
    // A 30 ms timer in 310 ms gives about 10 ticks; 7 to 11 allow for scheduling.
    host->run(310);
    EXPECT_GE(ticks, 7);
    EXPECT_LE(ticks, 11);
    host->detach(editor);
    ticks = 0;
    // Detaching stops the ticks again.
    host->run(100);
    EXPECT_EQ(ticks, 0);
}

TEST_F(X11FrameTest, ReattachingWorksAnyNumberOfTimes)
{
    for (int i = 0; i < 5; ++i)
    {
        // Each round expects exactly one down, so each attach brings a view with fresh counters.
        attach();
        EXPECT_EQ(host->childrenOf(host->getWindow()).size(), 1u);
        pointAt(50 + i, 40);
        host->click(kLeft);
        ASSERT_TRUE(host->runUntil([&] { return editor->view->downs.size() == 1; }));
        ASSERT_EQ(host->detach(editor), kResultOk);
        // Moving the pointer off the window between rounds makes the next pointAt a real motion
        // into the new view.
        host->moveTo(500, 500);
        host->run(10);
        EXPECT_TRUE(host->childrenOf(host->getWindow()).empty());
    }
    // Five attaches, five opens.
    EXPECT_EQ(editor->opens, 5);
}

TEST_F(X11FrameTest, TheHostDestroyingItsWindowFirstLeavesTheEditorOffscreenAndDetachable)
{
    attach();
    // The host's window goes first; the frame has to notice, drop its handler, and still accept an
    // invalidation and a later detach with no timers left.
    host->destroyWindow();
    ASSERT_TRUE(host->runUntil([&] { return !platformFrame()->isAlive(); }));
    EXPECT_EQ(host->getRunLoop().eventHandlerCount(), 0u);
    editor->view->invalid();
    host->run(30);
    EXPECT_EQ(host->detach(editor), kResultOk);
    EXPECT_EQ(host->getRunLoop().timerCount(), 0u);
}

TEST_F(X11FrameTest, ScreenshotOfTheDisplay)
{
    attach();
    const std::string path = ::testing::TempDir() + "x11_editor_screenshot.png";
    ASSERT_TRUE(host->saveScreenshot(path));
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    // The screenshot covers the whole display, which is 1280 pixels wide.
    EXPECT_EQ(cairo_image_surface_get_width(image), 1280);
    // Cairo's image data is read as native 32-bit pixels, the low 24 bits being RGB, at row 30 and
    // column 30; red there places the host window at the screen's origin.
    const auto* pixel = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image) + 30 * cairo_image_surface_get_stride(image)) + 30;
    EXPECT_EQ(*pixel & 0xFFFFFF, kRed);
    cairo_surface_destroy(image);
}

TEST_F(X11FrameTest, AWebAddressOpensThroughAHelperThatTheWindowsRunLoopReaps)
{
    FakePrograms programs;
    programs.add("xdg-open", "exit 0");
    attach();
    const size_t timers = host->getRunLoop().timerCount();
    ASSERT_TRUE(gui::openUrl("https://example.org/manual", editor->getFrame()));
    // Opening the address adds one timer on the window's run loop that watches the helper, and the
    // timer goes once the helper has been reaped.
    EXPECT_EQ(host->getRunLoop().timerCount(), timers + 1) << "the helper is watched";
    ASSERT_TRUE(host->runUntil([&] { return host->getRunLoop().timerCount() == timers; }));
    EXPECT_EQ(programs.args("xdg-open"), "https://example.org/manual\n");
}
