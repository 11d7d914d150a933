/*
 * Decides when the embedded window takes the X keyboard focus and when it gives it back, for as
 * long as the frame has a focus view. pressHandled asks for the focus after a click, and X FocusIn
 * and FocusOut events keep the focused flag. Focus-outs and XEmbed deactivation run review(),
 * which reclaims, keeps or drops typing depending on where the X focus went. focusViewChanged
 * hands the focus back to the host window that rememberHostFocus recorded. start() must run first,
 * since XEmbed messages are recognised only once the atom is interned; the helpers query the
 * server synchronously, one round trip each.
 */
#include "x11/KeyboardFocus.h"

#include "viewkit/CFrame.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace scorchwire::gui::x11 {

namespace {
// XEmbed messages (the protocol's numbers).
constexpr uint32_t kXEmbedEmbeddedNotify = 0;
constexpr uint32_t kXEmbedWindowDeactivate = 2;
constexpr uint32_t kXEmbedRequestFocus = 3;
constexpr uint32_t kXEmbedFocusOut = 5;

// GetInputFocus can answer None or PointerRoot, and neither is a real window to compare or walk up
// from.
bool isWindow(xcb_window_t w)
{
    return w != XCB_NONE && w != XCB_INPUT_FOCUS_POINTER_ROOT;
}
} // namespace

KeyboardFocus::KeyboardFocus(xcb_connection_t* connection, xcb_window_t window, CFrame* frame)
: connection(connection), window(window), frame(frame)
{
}

// On a failed reply the atom stays XCB_NONE, and every client message is then passed over.
void KeyboardFocus::start()
{
    const char* name = "_XEMBED";
    auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr))
    {
        xembed = reply->atom;
        std::free(reply);
    }
}

// Called after the frame handled the press, so the focus view seen here is the one the click left.
// Each such press restarts the reclaim window even when the focus is already ours.
void KeyboardFocus::pressHandled(xcb_timestamp_t time)
{
    if (!frame->getFocusView())
        return;
    claimedAt = std::chrono::steady_clock::now();
    reclaimsLeft = kMaxReclaims;
    if (focused)
        return;
    // Recorded before asking, so the host's focus window can be restored when typing ends.
    rememberHostFocus(currentFocus());
    request(time);
}

void KeyboardFocus::focusViewChanged(xcb_timestamp_t time)
{
    if (frame->getFocusView())
        return;
    reclaimsLeft = 0;
    // Cleared in every case, so a remembered window is used for at most one hand-back.
    const xcb_window_t back = std::exchange(returnTo, XCB_NONE);
    // Typing is over: the host's own keys (its shortcuts) work again.
    if (!focused || back == XCB_NONE || !isViewable(back))
        return;
    // With PARENT as the revert target, the focus falls to the window's parent if the window later
    // becomes unviewable.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, back, time);
    xcb_flush(connection);
}

void KeyboardFocus::onFocusIn(const xcb_focus_in_event_t* event)
{
    // Pointer-related details and focus changes made by a grab do not mean the keyboard came to
    // this window.
    if (event->detail == XCB_NOTIFY_DETAIL_POINTER || event->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT
        || event->detail == XCB_NOTIFY_DETAIL_NONE || event->mode == XCB_NOTIFY_MODE_GRAB)
        return;
    focused = true;
}

void KeyboardFocus::onFocusOut(const xcb_focus_out_event_t* event)
{
    // Grabs (a host's menu, a window being moved) lend the keyboard for a while only.
    if (event->detail == XCB_NOTIFY_DETAIL_POINTER || event->detail == XCB_NOTIFY_DETAIL_INFERIOR
        || event->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT || event->detail == XCB_NOTIFY_DETAIL_NONE
        || event->mode == XCB_NOTIFY_MODE_GRAB || event->mode == XCB_NOTIFY_MODE_UNGRAB)
        return;
    // A focus-out with detail INFERIOR, skipped above, means the focus moved into a child of this
    // window, so the keys still reach this window tree.
    focused = false;
    review();
}

bool KeyboardFocus::handleClientMessage(const xcb_client_message_event_t* message)
{
    // Returns true for every XEmbed message, handled or not, so the caller does not pass it on to
    // drag and drop.
    if (xembed == XCB_NONE || message->type != xembed || message->format != 32)
        return false;
    switch (message->data.data32[1])
    {
        case kXEmbedEmbeddedNotify:
            // In XEMBED_EMBEDDED_NOTIFY, data32[3] holds the embedder's window; None or
            // PointerRoot is not stored.
            if (isWindow(message->data.data32[3]))
                embedder = message->data.data32[3];
            break;
        // The host's window lost the keyboard, or the host moved its focus off our window: the
        // X focus tells whether the keyboard left the host's window.
        case kXEmbedWindowDeactivate:
        case kXEmbedFocusOut: review(); break;
        default: break; // activation, focus-in and modality change nothing here
    }
    return true;
}

// Example: a click asks for the focus, and 200 ms later the host's toolkit moves it to its own
// focus window in the same toplevel. The focus-out lands here: the host window is remembered and
// the focus is asked for again, leaving one of kMaxReclaims. After 750 ms, or with no reclaims
// left, a move inside the host's toplevel keeps the focus view without asking again. A focus of
// None, or on another toplevel, clears the focus view.
void KeyboardFocus::review()
{
    if (!frame->getFocusView())
        return;
    const xcb_window_t focus = currentFocus();
    if (focus == window)
    {
        focused = true;
        return;
    }
    // XCB_NONE here means our own toplevel could not be found, and then any focus outside this
    // window ends typing.
    const xcb_window_t ours = topLevelOf(window);
    if (ours != XCB_NONE && topLevelOf(focus) == ours)
    {
        rememberHostFocus(focus);
        if (reclaimsLeft > 0 && std::chrono::steady_clock::now() - claimedAt <= kReclaimTime)
        {
            --reclaimsLeft;
            // The host moved the focus after our request, with the click's time or later.
            request(XCB_CURRENT_TIME);
        }
        return;
    }
    frame->setFocusView(nullptr);
}

void KeyboardFocus::request(xcb_timestamp_t time)
{
    if (!isViewable(window))
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, time);
    requestEmbedderFocus(time);
    // Flushed at once, since the request takes effect only when it reaches the server.
    xcb_flush(connection);
}

void KeyboardFocus::requestEmbedderFocus(xcb_timestamp_t time)
{
    if (embedder == XCB_NONE)
        return;
    xcb_client_message_event_t event;
    // The whole 32-byte event is sent as is, so the unused data words must be zero.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = embedder;
    event.type = xembed;
    event.data.data32[0] = time;
    event.data.data32[1] = kXEmbedRequestFocus;
    // With an empty event mask, X delivers a sent event to the client that created the destination
    // window, here the embedder's owner.
    xcb_send_event(connection, 0, embedder, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
}

// Only windows under this window's toplevel qualify, and this window itself never does, so
// returnTo always names a host window.
void KeyboardFocus::rememberHostFocus(xcb_window_t focus)
{
    if (focus == window || !isWindow(focus))
        return;
    const xcb_window_t ours = topLevelOf(window);
    if (ours != XCB_NONE && topLevelOf(focus) == ours)
        returnTo = focus;
}

xcb_window_t KeyboardFocus::currentFocus() const
{
    xcb_window_t focus = XCB_NONE;
    // A failed reply leaves XCB_NONE, which review treats as the keyboard having gone elsewhere.
    if (xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr))
    {
        focus = reply->focus;
        std::free(reply);
    }
    return focus;
}

// Walks up the parents with one QueryTree round trip per level: for window W in host window H
// inside toplevel T under root R, it returns T. A failed query gives XCB_NONE.
xcb_window_t KeyboardFocus::topLevelOf(xcb_window_t w) const
{
    while (isWindow(w))
    {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, w), nullptr);
        if (!tree)
            return XCB_NONE;
        const xcb_window_t root = tree->root;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (w == root)
            return XCB_NONE;
        if (parent == root)
            return w;
        w = parent;
    }
    return XCB_NONE;
}

bool KeyboardFocus::isViewable(xcb_window_t w) const
{
    bool viewable = false;
    auto cookie = xcb_get_window_attributes(connection, w);
    if (xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(connection, cookie, nullptr))
    {
        // Viewable means mapped with every ancestor mapped; a failed reply, as for a destroyed
        // window, counts as not viewable.
        viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
    }
    return viewable;
}

} // namespace scorchwire::gui::x11
