/*
 * Turns core X key events and event state into the frame's key codes and modifier bits, using
 * xkbcommon. The constructor loads the core keyboard's map and state from the display connection.
 * If any step fails, keyState stays null and translate then refuses every key. translate first
 * overwrites that state with the event's own modifier and layout bits and only then looks up the
 * keysym, so no key-by-key tracking is needed. Editing and arrow keysyms become virtual keys;
 * every other accepted keysym becomes its Unicode character.
 */
#include "x11/X11Keyboard.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace scorchwire::gui::x11 {

namespace {
// Keypad variants give the same virtual key as the main keys, except keypad Enter, which stays
// apart from Return. Any other symbol gives VKEY_NONE, which translate treats as a text key.
uint8_t virtualKeyOf(xkb_keysym_t sym)
{
    switch (sym)
    {
        case XKB_KEY_BackSpace: return VKEY_BACK;
        case XKB_KEY_Tab:
        case XKB_KEY_ISO_Left_Tab:
        case XKB_KEY_KP_Tab: return VKEY_TAB;
        case XKB_KEY_Return: return VKEY_RETURN;
        case XKB_KEY_KP_Enter: return VKEY_ENTER;
        case XKB_KEY_Escape: return VKEY_ESCAPE;
        case XKB_KEY_space:
        case XKB_KEY_KP_Space: return VKEY_SPACE;
        case XKB_KEY_Left:
        case XKB_KEY_KP_Left: return VKEY_LEFT;
        case XKB_KEY_Up:
        case XKB_KEY_KP_Up: return VKEY_UP;
        case XKB_KEY_Right:
        case XKB_KEY_KP_Right: return VKEY_RIGHT;
        case XKB_KEY_Down:
        case XKB_KEY_KP_Down: return VKEY_DOWN;
        case XKB_KEY_Home:
        case XKB_KEY_KP_Home: return VKEY_HOME;
        case XKB_KEY_End:
        case XKB_KEY_KP_End: return VKEY_END;
        case XKB_KEY_Delete:
        case XKB_KEY_KP_Delete: return VKEY_DELETE;
        case XKB_KEY_Page_Up:
        case XKB_KEY_KP_Page_Up: return VKEY_PAGEUP;
        case XKB_KEY_Page_Down:
        case XKB_KEY_KP_Page_Down: return VKEY_PAGEDOWN;
        default: return VKEY_NONE;
    }
}

// Core event state bits.
constexpr uint16_t kShiftMask = 1 << 0;
// Mod1 is read as Alt. kModifierBits covers the eight modifier bits of a core state; the two-bit
// layout group sits from bit kGroupShift upward.
constexpr uint16_t kLockMask = 1 << 1;
constexpr uint16_t kControlMask = 1 << 2;
constexpr uint16_t kMod1Mask = 1 << 3;
constexpr uint16_t kModifierBits = 0xFF;
constexpr int kGroupShift = 13;
} // namespace

// Each step needs the one before it; a failure returns early and leaves the later pointers null.
X11Keyboard::X11Keyboard(xcb_connection_t* connection)
{
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return;
    context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return;
    keymap = xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap)
        keyState = xkb_x11_state_new_from_device(keymap, connection, device);
}

X11Keyboard::~X11Keyboard()
{
    xkb_state_unref(keyState);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

// For pointer events only Shift, Control and Mod1 (as Alt) carry over; Caps Lock and the other
// modifiers are dropped.
int32_t X11Keyboard::buttonModifiers(uint16_t state)
{
    int32_t bits = 0;
    if (state & kShiftMask)
        bits |= kShift;
    if (state & kControlMask)
        bits |= kControl;
    if (state & kMod1Mask)
        bits |= kAlt;
    return bits;
}

bool X11Keyboard::translate(xcb_keycode_t keycode, uint16_t state, VstKeyCode& key)
{
    if (!keyState)
        return false;
    // The event carries the modifier and layout state of its moment: apply it, not a tracked one.
    const xkb_mod_mask_t held = state & kModifierBits & ~kLockMask;
    const xkb_mod_mask_t locked = state & kLockMask;
    // e.g. state 0x2001 gives layout group 1 with Shift held.
    const xkb_layout_index_t group = (state >> kGroupShift) & 3;
    xkb_state_update_mask(keyState, held, 0, locked, 0, 0, group);
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(keyState, keycode);

    // Cleared first so that no field of an earlier key survives.
    key = VstKeyCode();
    key.virt = virtualKeyOf(sym);
    if (key.virt == VKEY_NONE)
    {
        // The symbol's own character: with Control held, 'a' stays 'a' rather than a control code.
        const uint32_t character = xkb_keysym_to_utf32(sym);
        // Control characters, and keysyms with no character (xkb_keysym_to_utf32 gives 0, as for a
        // lone modifier key), are refused.
        if (character < 0x20 || character == 0x7F)
            return false;
        key.character = static_cast<int32_t>(character);
    }
    // The modifier flags come straight from the event state, whether the key turned out virtual or
    // text.
    if (state & kShiftMask)
        key.modifier |= MODIFIER_SHIFT;
    if (state & kControlMask)
        key.modifier |= MODIFIER_CONTROL;
    if (state & kMod1Mask)
        key.modifier |= MODIFIER_ALTERNATE;
    return true;
}

} // namespace scorchwire::gui::x11
