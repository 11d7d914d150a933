#pragma once

#include <chrono>
#include <xcb/xcb.h>

namespace scorchwire::gui {
class CFrame;
}

namespace scorchwire::gui::x11 {

/** Who gets the keys while a view of the frame takes typing (a text field, an open menu), for a
    window embedded in a host's window.

    A press that leaves the frame with a focus view asks for the X input focus (and, where the
    host speaks XEmbed, for the embedder's focus), but only while the window is viewable: asking
    for an unviewable window is a protocol error, which some hosts treat as fatal.

    The focus view stays while the X focus merely moves between the host's window and ours: a
    click-to-focus window manager gives the host's toplevel the focus on every click, and
    toolkits then pass it on to a focus window of their own, sometimes after we asked; such a move
    shortly after our request is answered by asking again, a bounded number of times. When the
    keyboard goes to another window altogether (another application, or none), the focus view
    loses the focus. When typing ends while we hold the X focus, the focus goes back to the
    host's window that had it. */
class KeyboardFocus
{
public:
    KeyboardFocus(xcb_connection_t* connection, xcb_window_t window, CFrame* frame);

    /** Interns the XEmbed atom. */
    void start();
    /** A button press was handled by the frame. */
    void pressHandled(xcb_timestamp_t time);
    /** The frame's focus view changed; time is that of the last input event. */
    void focusViewChanged(xcb_timestamp_t time);
    void onFocusIn(const xcb_focus_in_event_t* event);
    void onFocusOut(const xcb_focus_out_event_t* event);
    /** Handles XEmbed messages from the embedder; true when the message was one. */
    bool handleClientMessage(const xcb_client_message_event_t* message);

    /** How long after a press that asked for the keyboard a move of the focus into the host's
        window is answered by asking again, and how often at most. */
    static constexpr std::chrono::milliseconds kReclaimTime{750};
    static constexpr int kMaxReclaims = 2;

private:
    /** Keeps or ends typing after the focus may have moved elsewhere. */
    void review();
    /** Asks for the X focus (and the embedder's), when the window is viewable. */
    void request(xcb_timestamp_t time);
    void requestEmbedderFocus(xcb_timestamp_t time);
    /** Remembers where to give the focus back when focus is a window of the host's. */
    void rememberHostFocus(xcb_window_t focus);
    xcb_window_t currentFocus() const;
    /** The child of the root window that holds w; none for the root itself and non-windows. */
    xcb_window_t topLevelOf(xcb_window_t w) const;
    bool isViewable(xcb_window_t w) const;

    xcb_connection_t* connection;
    xcb_window_t window;
    CFrame* frame;
    xcb_atom_t xembed = XCB_NONE;
    xcb_window_t embedder = XCB_NONE;
    xcb_window_t returnTo = XCB_NONE;
    bool focused = false;
    int reclaimsLeft = 0;
    std::chrono::steady_clock::time_point claimedAt;
};

} // namespace scorchwire::gui::x11
