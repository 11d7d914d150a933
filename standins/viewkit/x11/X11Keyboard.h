#pragma once

#include "viewkit/CButtonState.h"

#include <cstdint>
#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace scorchwire::gui::x11 {

/** Turns X key events into the frame's key codes with the display's keyboard map (xkbcommon):
    text keys give their Unicode character (shift and layout applied), editing and arrow keys a
    virtual key. */
class X11Keyboard
{
public:
    /** Loads the core keyboard's map; without the XKB extension no key is translated. */
    explicit X11Keyboard(xcb_connection_t* connection);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    /** False when the event is no key the frame understands (a lone modifier key). */
    bool translate(xcb_keycode_t keycode, uint16_t state, VstKeyCode& key);
    /** The frame's modifier bits for a core event state. */
    static int32_t buttonModifiers(uint16_t state);

private:
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keyState = nullptr;
};

} // namespace scorchwire::gui::x11
