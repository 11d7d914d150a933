#pragma once

#include "RunLoop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <cairo.h>
#include <functional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace scorchwire::x11test {

/** A small X11 host of the project's own for editor tests: a top-level window, the main-thread
    run loop (host::RunLoop, polled), and the IPlugFrame that hands a view that run loop and
    resizes the window on resizeView. Input comes through the XTest extension, as from a
    person; screenshots read the window back. */
class X11TestHost : public Steinberg::IPlugFrame
{
public:
    X11TestHost(const std::string& display, int width = 1000, int height = 700);
    virtual ~X11TestHost();

    bool isConnected() const { return connection && !xcb_connection_has_error(connection); }
    xcb_connection_t* getConnection() const { return connection; }
    xcb_window_t getWindow() const { return window; }
    host::RunLoop& getRunLoop() { return runLoop; }

    /** As hosts do: setFrame, size the window to the view, attached. */
    Steinberg::tresult attach(Steinberg::IPlugView* view);
    /** As hosts do: removed, setFrame(null). */
    Steinberg::tresult detach(Steinberg::IPlugView* view);
    /** The host's window goes before the view is removed. */
    void destroyWindow();

    /** Runs the run loop for ms wall-clock milliseconds. */
    void run(uint32_t ms);
    /** Runs until done() or the time is up; answers done(). */
    bool runUntil(const std::function<bool()>& done, uint32_t timeoutMs = 2000);

    std::vector<xcb_window_t> childrenOf(xcb_window_t parent) const;
    /** Width and height, or (0, 0) when the window does not exist. */
    std::pair<int, int> sizeOf(xcb_window_t w) const;
    std::vector<uint32_t> property32(xcb_window_t w, const std::string& name) const;
    xcb_atom_t atom(const std::string& name) const;

    // Input through XTest; points are in the host window's coordinates.
    void moveTo(int x, int y);
    void pressButton(uint8_t button);
    void releaseButton(uint8_t button);
    void click(uint8_t button);
    /** Presses and releases the key of keysym (with Shift when shift). */
    void typeKey(uint32_t keysym, bool shift = false);

    /** The window's pixels (RGB24 image, caller destroys); null on failure. */
    cairo_surface_t* capture(xcb_window_t w) const;
    /** 0xRRGGBB at a point of w. */
    uint32_t pixelAt(xcb_window_t w, int x, int y) const;
    bool saveScreenshot(const std::string& pngPath) const;

    /** Clients connected to the display (X-Resource extension); -1 when unknown. */
    int clientCount() const;

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    int resizeRequests = 0;

private:
    void drainEvents();
    xcb_keycode_t keycodeOf(uint32_t keysym) const;
    void fake(uint8_t type, uint8_t detail, int16_t rootX = 0, int16_t rootY = 0);

    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_window_t root = XCB_NONE;
    host::RunLoop runLoop;
};

} // namespace scorchwire::x11test
