#pragma once

#include "RunLoop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <cairo.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace scorchwire::x11test {

/** A small X11 host of the project's own for editor tests, built as GTK hosts build theirs: a
    top-level window with a hidden focus window of its own (which the window manager's
    WM_TAKE_FOCUS hands the keyboard, keys arriving there counting as the host's shortcuts) and
    an embedding window inside, which views get as their parent; the main-thread run loop
    (host::RunLoop, polled), and the IPlugFrame that hands a view that run loop and resizes the
    windows on resizeView. Optionally it speaks XEmbed toward the view's window as GtkSocket
    does. Input comes through the XTest extension, as from a person; screenshots read the
    window back. */
class X11TestHost : public Steinberg::IPlugFrame
{
public:
    X11TestHost(const std::string& display, int width = 1000, int height = 700);
    virtual ~X11TestHost();

    bool isConnected() const { return connection && !xcb_connection_has_error(connection); }
    xcb_connection_t* getConnection() const { return connection; }
    /** The embedding window (the parent that views get). */
    xcb_window_t getWindow() const { return window; }
    xcb_window_t getToplevel() const { return toplevel; }
    xcb_window_t getFocusWindow() const { return focusWindow; }
    host::RunLoop& getRunLoop() { return *runLoop; }

    /** As hosts do: setFrame, size the window to the view, attached. */
    Steinberg::tresult attach(Steinberg::IPlugView* view);
    /** As hosts do: removed, setFrame(null). */
    Steinberg::tresult detach(Steinberg::IPlugView* view);
    /** The host's window goes before the view is removed. */
    void destroyWindow();
    /** Hides or shows the embedding window (as hosts hide a plug-in's part of a window). */
    void setEmbedWindowVisible(bool visible);
    /** Hands the view a new plug frame with a run loop of its own, as hosts that set a frame again
        after attach do; from then on run() drives the new loop. Answers the old loop. */
    std::unique_ptr<host::RunLoop> handOverToNewRunLoop(Steinberg::IPlugView* view);

    // Keyboard focus, as the window manager and the host's toolkit move it.
    /** The window that has the X input focus (or XCB_NONE / PointerRoot). */
    xcb_window_t inputFocus() const;
    /** Gives the keyboard to a top-level window of another application. */
    void focusAnotherApplication();
    /** Acts as GtkSocket toward the window that a view makes in the embedding window: tells it
        the embedding (XEmbed embedded-notify), whether the host's window is active and whether
        the embedding window has the host's focus, and grants its focus requests. */
    void speakXEmbed() { xembed = true; }
    /** The host moves its focus to another of its widgets (XEmbed focus-out). */
    void focusAnotherWidget();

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
    /** The same, holding the key of modifierKeysym (Control_L, ...). */
    void typeKeyWith(uint32_t modifierKeysym, uint32_t keysym);
    /** Types letters, digits and spaces. */
    void typeText(const std::string& text);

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
    /** Key presses that reached the host's own windows (its shortcuts). */
    int hostKeyPresses = 0;
    /** XEmbed focus requests from the embedded window. */
    int xembedFocusRequests = 0;

private:
    class HandedOverFrame;

    void resizeWindows(const Steinberg::ViewRect& size);
    void drainEvents();
    void handleEvent(const xcb_generic_event_t* event);
    void sendXEmbed(uint32_t message, uint32_t detail = 0, uint32_t data1 = 0, uint32_t data2 = 0);
    /** XEmbed: tells the embedded window what changed in activation and host focus. */
    void updateXEmbedFocus();
    xcb_keycode_t keycodeOf(uint32_t keysym) const;
    void fake(uint8_t type, uint8_t detail, int16_t rootX = 0, int16_t rootY = 0);

    xcb_connection_t* connection = nullptr;
    xcb_window_t toplevel = XCB_NONE;
    xcb_window_t focusWindow = XCB_NONE;
    xcb_window_t window = XCB_NONE;
    xcb_window_t root = XCB_NONE;
    xcb_window_t otherApplication = XCB_NONE;
    std::unique_ptr<host::RunLoop> runLoop;
    std::unique_ptr<HandedOverFrame> handedOverFrame;

    bool xembed = false;
    xcb_window_t embedded = XCB_NONE;
    bool active = false;
    bool embedFocused = false;
    bool focusSentIn = false;
};

} // namespace scorchwire::x11test
