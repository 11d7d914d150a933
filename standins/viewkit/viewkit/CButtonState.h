/*
 * Defines the bit layout of mouse buttons and modifier keys and wraps it in a small value type
 * that splits one 32-bit state into a button part and a modifier part. It also holds the answer
 * codes of mouse handlers and the description of a key press. CButtonState keeps the bits exactly
 * as given, and every query is a mask over that single integer.
 */
#pragma once

#include <cstdint>

namespace scorchwire::gui {

/** Mouse buttons and modifier keys of an event, with VSTGUI's bit values. */
enum CButton : int32_t
{
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

// kDoubleClick is in neither mask, so callers see it only through isDoubleClick or the raw value.
// Example: state 18 (kLButton | kShift) gives button state 2 and modifier state 16.
constexpr int32_t kMouseButtonMask = kLButton | kMButton | kRButton | kButton4 | kButton5;
constexpr int32_t kModifierMask = kShift | kControl | kAlt | kApple;

class CButtonState
{
public:
    constexpr CButtonState(int32_t state = 0) : state(state) {}

    constexpr int32_t getButtonState() const { return state & kMouseButtonMask; }
    constexpr int32_t getModifierState() const { return state & kModifierMask; }
    constexpr bool isLeftButton() const { return (state & kLButton) != 0; }
    constexpr bool isRightButton() const { return (state & kRButton) != 0; }
    constexpr bool isDoubleClick() const { return (state & kDoubleClick) != 0; }
    constexpr int32_t operator()() const { return state; }
    constexpr int32_t operator&(int32_t mask) const { return state & mask; }
    CButtonState& operator|=(int32_t bits) { state |= bits; return *this; }
    constexpr bool operator==(const CButtonState& other) const { return state == other.state; }
    constexpr bool operator!=(const CButtonState& other) const { return state != other.state; }

private:
    int32_t state;
};

enum CMouseEventResult
{
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

/** Keys without a character. */
enum VirtualKey : uint8_t
{
    VKEY_NONE = 0,
    VKEY_BACK,
    VKEY_TAB,
    VKEY_RETURN,
    VKEY_ENTER,
    VKEY_ESCAPE,
    VKEY_SPACE,
    VKEY_LEFT,
    VKEY_UP,
    VKEY_RIGHT,
    VKEY_DOWN,
    VKEY_HOME,
    VKEY_END,
    VKEY_DELETE,
    VKEY_PAGEUP,
    VKEY_PAGEDOWN,
};

// These bits differ from CButton's (shift is 1 here and 16 there), so a key modifier cannot be
// tested against kShift without translating it.
enum KeyModifier : uint8_t
{
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3,
};

/** A key press: a Unicode character, or a virtual key when character is 0. */
struct VstKeyCode
{
    int32_t character = 0;
    uint8_t virt = VKEY_NONE;
    uint8_t modifier = 0;
};

/** Answer of key handlers: 1 when handled, -1 when not. */
constexpr int32_t kKeyHandled = 1;
constexpr int32_t kKeyNotHandled = -1;

} // namespace scorchwire::gui
