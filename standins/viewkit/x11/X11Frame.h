#pragma once

#include "viewkit/IPlatformFrame.h"

#include "x11/ChildProcess.h"
#include "x11/RunLoopHandler.h"
#include "x11/RunLoopRelay.h"

#include <cairo.h>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace scorchwire::gui::x11 {

class KeyboardFocus;
class X11Keyboard;
class XdndTarget;

/** A frame's window inside a host's X11 window (XEmbed child, own display connection). Every
    event arrives through the host's run loop: the connection's file descriptor is registered
    with it, and a timer runs only while a redraw is pending, so that many invalidations give one
    redraw. Drawing goes into a backing image (frame size × content scale) from which exposed and
    redrawn parts are copied to the window. When the host destroys its window first, or the
    display connection breaks, the window lets go of the display and the frame goes on
    offscreen; nothing is left registered. Everything is registered through a relay, so that a
    run loop handed later (setRunLoop) takes it all over. Keyboard focus: see KeyboardFocus. */
class X11Frame : public IPlatformFrame
{
public:
    /** Null when there is no display, no such parent window or no run loop. */
    static X11Frame* create(CFrame* frame, xcb_window_t parent, const PlatformFrameConfig& config);
    ~X11Frame() override;

    void invalidate() override;
    void setSize(const CRect& frameDeviceSize) override;
    void setContentScaleFactor(double factor) override;
    void focusViewChanged() override;
    void setRunLoop(Steinberg::Linux::IRunLoop* runLoop) override;
    bool isAlive() const override { return connection != nullptr; }

    xcb_window_t getWindow() const { return window; }
    /** The run loop to register with: it follows the host's current one. */
    Steinberg::Linux::IRunLoop* getRunLoop() const { return runLoop; }
    /** Starts a helper program watched through this window's run loop; when the window closes
        first, the helper is left running and reaped later. */
    bool launchHelper(const std::string& program, const std::vector<std::string>& args);

    /** Presses of one button closer than this in time and place make a double click. */
    static constexpr uint32_t kDoubleClickMs = 400;
    static constexpr int kDoubleClickDistance = 4;
    /** A pending redraw is drawn within this time (about one screen refresh). */
    static constexpr uint32_t kRedrawMs = 16;

private:
    X11Frame(CFrame* frame, Steinberg::Linux::IRunLoop* runLoop, double scale);
    bool openWindow(xcb_window_t parent);
    void processEvents();
    void handleEvent(xcb_generic_event_t* event);
    void onButtonPress(const xcb_button_press_event_t* event);
    void onClientMessage(const xcb_client_message_event_t* message);
    void onButtonRelease(const xcb_button_release_event_t* event);
    void onKey(const xcb_key_press_event_t* event, bool down);
    void onRedrawTimer();
    void redraw();
    void resizeWindow();
    void releaseDisplay();
    CPoint toFrame(int x, int y) const;
    int physicalWidth() const;
    int physicalHeight() const;

    CFrame* frame;
    Steinberg::IPtr<RunLoopRelay> runLoop;
    double scale;
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_window_t root = XCB_NONE;
    xcb_visualtype_t* visual = nullptr;
    cairo_surface_t* windowSurface = nullptr;
    cairo_surface_t* backing = nullptr;
    std::unique_ptr<X11Keyboard> keyboard;
    std::unique_ptr<XdndTarget> dnd;
    std::unique_ptr<KeyboardFocus> keyboardFocus;
    std::shared_ptr<bool> alive;
    RunLoopRegistration connectionWatch;
    RunLoopRegistration redrawTimer;
    std::vector<CRect> exposed;
    bool backingValid = false;
    xcb_timestamp_t lastPressTime = 0;
    uint8_t lastPressButton = 0;
    int lastPressX = 0, lastPressY = 0;
    /** The time of the last button or key event, for requests that need one. */
    xcb_timestamp_t lastInputTime = XCB_CURRENT_TIME;
    std::vector<std::unique_ptr<ChildProcess>> helpers;
};

} // namespace scorchwire::gui::x11
