/*
 * Drives a real X server the way an embedding host would, over one xcb connection opened in the
 * constructor, where the host's three windows are also created. attach and detach give a view this
 * object (or later a HandedOverFrame) as its IPlugFrame. Each run() flushes requests, spins the
 * current run loop, then drains X events through handleEvent. handleEvent tracks the view's child
 * of the embedding window and its XEmbed focus requests, and updateXEmbedFocus, called after every
 * drain, turns those shared flags into XEmbed messages. The query, input and capture helpers each
 * make one blocking round trip and free the xcb reply themselves.
 */
#include "X11TestHost.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <xcb/res.h>
#include <xcb/xtest.h>

namespace scorchwire::x11test {

using namespace Steinberg;

namespace {
constexpr uint32_t kShiftKeysym = 0xffe1;
// XEmbed messages (the protocol's numbers).
constexpr uint32_t kXEmbedEmbeddedNotify = 0;
constexpr uint32_t kXEmbedWindowActivate = 1;
constexpr uint32_t kXEmbedWindowDeactivate = 2;
constexpr uint32_t kXEmbedRequestFocus = 3;
constexpr uint32_t kXEmbedFocusIn = 4;
constexpr uint32_t kXEmbedFocusOut = 5;
// ICCCM WM_HINTS: the flag that says the input field is set, and the field count.
constexpr uint32_t kInputHint = 1;
constexpr uint32_t kWmHintsFields = 9;
// Upper bound, in milliseconds, that focusAnotherApplication waits for its window to become
// viewable.
constexpr uint32_t kWaitMs = 2000;
} // namespace

/** A second plug frame of the same host window, with the host's current run loop. */
class X11TestHost::HandedOverFrame : public IPlugFrame
{
public:
    explicit HandedOverFrame(X11TestHost& host) : host(host) {}
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override { return host.resizeView(view, newSize); }
    // Answers IPlugFrame and FUnknown with itself and forwards IRunLoop to whatever loop the host
    // holds at the time of the query, so after a further hand-over it answers the newest loop.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
        {
            *obj = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
        if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
            return host.getRunLoop().queryInterface(iid, obj);
        *obj = nullptr;
        return kNoInterface;
    }
    // Reference counting is a no-op; the host's handedOverFrame member alone keeps this object
    // alive.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    X11TestHost& host;
};

X11TestHost::X11TestHost(const std::string& display, int width, int height)
: runLoop(std::make_unique<host::RunLoop>())
{
    // xcb_connect returns a connection object even on failure, so the destructor still disconnects
    // it. An early return leaves every window XCB_NONE, and isConnected reports false.
    connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection))
        return;
    // Only the first screen of the display is used; its root, white pixel and root visual serve
    // every window made here.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    root = screen->root;
    const auto w = static_cast<uint16_t>(width), h = static_cast<uint16_t>(height);

    toplevel = xcb_generate_id(connection);
    const uint32_t topValues[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS
                                                           | XCB_EVENT_MASK_FOCUS_CHANGE};
    // The top-level window selects structure, key-press and focus events, so key presses that land
    // on it count as host shortcuts.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, toplevel, root, 0, 0, w, h, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, topValues);
    // Toolkits take the keyboard themselves when the window manager offers it (WM_TAKE_FOCUS).
    const xcb_atom_t takeFocus = atom("WM_TAKE_FOCUS");
    // Advertising WM_TAKE_FOCUS makes a window manager send the client message that handleEvent
    // answers by focusing focusWindow.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, toplevel, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1,
                        &takeFocus);
    // flags = kInputHint and input = 1; the remaining seven WM_HINTS fields stay zero.
    const uint32_t hints[kWmHintsFields] = {kInputHint, 1};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, toplevel, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        kWmHintsFields, hints);
    const std::string title = "Scorchwire test host";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, toplevel, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(title.size()), title.data());

    focusWindow = xcb_generate_id(connection);
    const uint32_t focusValues[] = {XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE};
    // A 1x1 input-only child placed at (-1, -1), so it draws nothing, yet it can hold the keyboard
    // and report key presses and focus changes.
    xcb_create_window(connection, 0, focusWindow, toplevel, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, focusValues);
    xcb_map_window(connection, focusWindow);

    window = xcb_generate_id(connection);
    // SUBSTRUCTURE_NOTIFY on the embedding window delivers CreateNotify and DestroyNotify for the
    // windows a view creates inside it, which is how handleEvent learns of the embedded window.
    const uint32_t embedValues[] = {screen->white_pixel, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, toplevel, 0, 0, w, h, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, embedValues);
    xcb_map_window(connection, window);
    xcb_map_window(connection, toplevel);
    // The get-input-focus round trip makes the constructor return only after the server has
    // processed every request above.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

X11TestHost::~X11TestHost()
{
    // Skipped only if connection was never assigned, which the constructor always does.
    if (connection)
        xcb_disconnect(connection);
}

void X11TestHost::resizeWindows(const ViewRect& size)
{
    const uint32_t wh[] = {static_cast<uint32_t>(size.getWidth()), static_cast<uint32_t>(size.getHeight())};
    // The top-level window and the embedding window both take the view's size; the focus window
    // keeps 1x1.
    for (const xcb_window_t w : {toplevel, window})
        xcb_configure_window(connection, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, wh);
    xcb_flush(connection);
}

tresult X11TestHost::attach(IPlugView* view)
{
    // setFrame comes before attached, so the view can already query the frame's run loop while
    // attaching.
    view->setFrame(this);
    ViewRect size;
    view->getSize(&size);
    resizeWindows(size);
    return view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(window)), kPlatformTypeX11EmbedWindowID);
}

tresult X11TestHost::detach(IPlugView* view)
{
    // removed runs while the view still has its frame; the frame is cleared only afterwards.
    const tresult result = view->removed();
    view->setFrame(nullptr);
    return result;
}

void X11TestHost::destroyWindow()
{
    xcb_destroy_window(connection, toplevel);
    xcb_flush(connection);
}

void X11TestHost::setEmbedWindowVisible(bool visible)
{
    if (visible)
        xcb_map_window(connection, window);
    else
        xcb_unmap_window(connection, window);
    // The round trip waits until the map or unmap has reached the server before the caller goes
    // on.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

std::unique_ptr<host::RunLoop> X11TestHost::handOverToNewRunLoop(IPlugView* view)
{
    // The caller receives the old loop, so anything still registered on it stays alive as long as
    // the caller keeps it.
    std::unique_ptr<host::RunLoop> old = std::exchange(runLoop, std::make_unique<host::RunLoop>());
    auto frame = std::make_unique<HandedOverFrame>(*this);
    view->setFrame(frame.get());
    // The frame has no real reference count, so this member is what keeps it alive. A second
    // hand-over destroys the previous frame only after the view has already been pointed at the
    // new one.
    handedOverFrame = std::move(frame);
    return old;
}

xcb_window_t X11TestHost::inputFocus() const
{
    xcb_window_t focus = XCB_NONE;
    // Returns XCB_NONE when the reply fails.
    if (xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr))
    {
        focus = reply->focus;
        std::free(reply);
    }
    return focus;
}

void X11TestHost::focusAnotherApplication()
{
    // The other application's window is created and mapped once, then reused on later calls.
    if (otherApplication == XCB_NONE)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        otherApplication = xcb_generate_id(connection);
        const uint32_t values[] = {screen->black_pixel};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, otherApplication, root, 1000, 800, 200, 150, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(connection, otherApplication);
        xcb_flush(connection);
        // X refuses to focus a window that is not viewable, so this waits until the server reports
        // the map state as viewable.
        runUntil([&] {
            bool viewable = false;
            auto cookie = xcb_get_window_attributes(connection, otherApplication);
            if (xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(connection, cookie, nullptr))
            {
                viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
                std::free(reply);
            }
            return viewable;
        }, kWaitMs);
    }
    // With the parent revert mode, focus falls back to the root if this window goes away; the
    // round trip afterwards makes the change take effect before returning.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, otherApplication, XCB_CURRENT_TIME);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void X11TestHost::focusAnotherWidget()
{
    // This only lowers the flag; updateXEmbedFocus then sends FOCUS_OUT if FOCUS_IN was the last
    // message sent.
    embedFocused = false;
    updateXEmbedFocus();
}

void X11TestHost::sendXEmbed(uint32_t message, uint32_t detail, uint32_t data1, uint32_t data2)
{
    // With no known embedded window every XEmbed message is silently dropped.
    if (embedded == XCB_NONE)
        return;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = embedded;
    event.type = atom("_XEMBED");
    // The XEmbed layout: a timestamp, the message, its detail and two data words.
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = message;
    event.data.data32[2] = detail;
    event.data.data32[3] = data1;
    event.data.data32[4] = data2;
    xcb_send_event(connection, 0, embedded, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

void X11TestHost::updateXEmbedFocus()
{
    if (!xembed || embedded == XCB_NONE)
        return;
    // As GTK: the window is active while the keyboard is on the toplevel or its focus window,
    // not while it is on a foreign window inside.
    const xcb_window_t focus = inputFocus();
    // Focus is polled rather than tracked from events. Example: after focusAnotherApplication the
    // focus is otherApplication, so nowActive becomes false and one WINDOW_DEACTIVATE is sent.
    const bool nowActive = focus == toplevel || focus == focusWindow;
    if (nowActive != active)
    {
        active = nowActive;
        sendXEmbed(active ? kXEmbedWindowActivate : kXEmbedWindowDeactivate);
    }
    // The embedded window counts as focused only while the host is active and has granted a focus
    // request, and messages go out only on a change. In the example above, a prior FOCUS_IN is
    // followed by one FOCUS_OUT.
    const bool focusIn = active && embedFocused;
    if (focusIn != focusSentIn)
    {
        focusSentIn = focusIn;
        sendXEmbed(focusIn ? kXEmbedFocusIn : kXEmbedFocusOut);
    }
}

tresult PLUGIN_API X11TestHost::resizeView(IPlugView* view, ViewRect* newSize)
{
    // Counted before validation, so rejected requests also count.
    ++resizeRequests;
    if (!view || !newSize)
        return kInvalidArgument;
    // The host windows are resized before onSize, so the view's parent already has the new size
    // when it handles the change.
    resizeWindows(*newSize);
    return view->onSize(newSize);
}

tresult PLUGIN_API X11TestHost::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
    {
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        return runLoop->queryInterface(iid, obj);
    *obj = nullptr;
    return kNoInterface;
}

void X11TestHost::drainEvents()
{
    if (!connection)
        return;
    // Non-blocking: handles only the events that have already arrived.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
    {
        handleEvent(event);
        std::free(event);
    }
    // Runs after every drain, even when no event arrived, because focus may have moved without an
    // event reaching this client.
    updateXEmbedFocus();
    xcb_flush(connection);
}

void X11TestHost::handleEvent(const xcb_generic_event_t* event)
{
    // The top bit of response_type marks events that came through SendEvent; masking it treats
    // those like server-generated ones.
    switch (event->response_type & 0x7F)
    {
        case XCB_CLIENT_MESSAGE:
        {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // For WM_TAKE_FOCUS the second data word is the window manager's timestamp, and it is
            // passed on so the server orders the focus change correctly.
            if (message->type == atom("WM_PROTOCOLS") && message->data.data32[0] == atom("WM_TAKE_FOCUS"))
                xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, focusWindow, message->data.data32[1]);
            else if (message->type == atom("_XEMBED") && message->data.data32[1] == kXEmbedRequestFocus)
            {
                // Only recorded here; the matching FOCUS_IN goes out from updateXEmbedFocus at the
                // end of the drain, and only if the host is active.
                ++xembedFocusRequests;
                embedFocused = true;
            }
            break;
        }
        case XCB_KEY_PRESS: ++hostKeyPresses; break;
        case XCB_CREATE_NOTIFY:
        {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            // Only direct children of the embedding window are adopted; when several exist, the
            // last one created wins.
            if (created->parent != window)
                break;
            embedded = created->window;
            // A newly embedded window has been told nothing yet, so both flags are reset and the
            // next update sends it a fresh activate and focus state.
            active = focusSentIn = false;
            if (xembed)
                sendXEmbed(kXEmbedEmbeddedNotify, 0, window, 0);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            // Clearing the field turns sendXEmbed and updateXEmbedFocus into no-ops until another
            // child appears.
            if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == embedded)
                embedded = XCB_NONE;
            break;
        default: break;
    }
}

void X11TestHost::run(uint32_t ms)
{
    // The flush sends queued requests so the server can act on them while the loop runs.
    if (connection)
        xcb_flush(connection);
    // runLoop is whichever loop handOverToNewRunLoop installed last.
    runLoop->runFor(ms);
    drainEvents();
}

bool X11TestHost::runUntil(const std::function<bool()>& done, uint32_t timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked before any run, so runUntil returns true at once, without running
    // the loop, if done() already holds.
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // Polls in 5 ms steps, so the default timeout of 2000 ms allows roughly 400 checks, and
        // the last step may overrun the deadline slightly.
        run(5);
    }
    return true;
}

std::vector<xcb_window_t> X11TestHost::childrenOf(xcb_window_t parent) const
{
    std::vector<xcb_window_t> result;
    // An empty vector when the query fails, for example on a destroyed window.
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr))
    {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        result.assign(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    return result;
}

std::pair<int, int> X11TestHost::sizeOf(xcb_window_t w) const
{
    std::pair<int, int> size{0, 0};
    if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, w), nullptr))
    {
        size = {g->width, g->height};
        std::free(g);
    }
    return size;
}

xcb_atom_t X11TestHost::atom(const std::string& name) const
{
    xcb_atom_t result = XCB_NONE;
    // only_if_exists is 0, so an unknown name is interned rather than answered with XCB_NONE; no
    // cache is kept, so each call costs one round trip.
    auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str());
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr))
    {
        result = reply->atom;
        std::free(reply);
    }
    return result;
}

std::vector<uint32_t> X11TestHost::property32(xcb_window_t w, const std::string& name) const
{
    std::vector<uint32_t> values;
    // The length argument is counted in 32-bit units, so at most 64 values (256 bytes) are read.
    auto cookie = xcb_get_property(connection, 0, w, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr))
    {
        if (reply->format == 32)
        {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            // The value length is in bytes, hence the division by four; properties of any other
            // format yield an empty vector.
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    return values;
}

void X11TestHost::fake(uint8_t type, uint8_t detail, int16_t rootX, int16_t rootY)
{
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, root, rootX, rootY, XCB_NONE);
    xcb_flush(connection);
}

void X11TestHost::moveTo(int x, int y)
{
    // If the translation fails, the window coordinates are used unchanged as root coordinates.
    int16_t rootX = static_cast<int16_t>(x), rootY = static_cast<int16_t>(y);
    // Example: with the embedding window at root position (10, 20), moveTo(30, 30) moves the
    // pointer to (40, 50).
    auto cookie = xcb_translate_coordinates(connection, window, root, rootX, rootY);
    if (xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection, cookie, nullptr))
    {
        rootX = reply->dst_x;
        rootY = reply->dst_y;
        std::free(reply);
    }
    fake(XCB_MOTION_NOTIFY, 0, rootX, rootY);
}

void X11TestHost::pressButton(uint8_t button)
{
    fake(XCB_BUTTON_PRESS, button);
}

void X11TestHost::releaseButton(uint8_t button)
{
    fake(XCB_BUTTON_RELEASE, button);
}

void X11TestHost::click(uint8_t button)
{
    pressButton(button);
    releaseButton(button);
}

xcb_keycode_t X11TestHost::keycodeOf(uint32_t keysym) const
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Example: a server with keycodes 8 to 255 gives count 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_keycode_t result = 0;
    auto cookie = xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count));
    if (xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(connection, cookie, nullptr))
    {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        // Only the first keysym of each keycode (the unshifted one) is compared. The first match
        // wins, and 0 remains when nothing matches.
        for (int k = 0; k < count && !result; ++k)
            if (syms[k * reply->keysyms_per_keycode] == keysym)
                result = static_cast<xcb_keycode_t>(setup->min_keycode + k);
        std::free(reply);
    }
    return result;
}

void X11TestHost::typeKey(uint32_t keysym, bool shift)
{
    if (shift)
        typeKeyWith(kShiftKeysym, keysym);
    else
        typeKeyWith(0, keysym);
}

void X11TestHost::typeKeyWith(uint32_t modifierKeysym, uint32_t keysym)
{
    // A modifierKeysym of 0 means no modifier, and the modifier is pressed and released only when
    // its keycode was found.
    const xcb_keycode_t modifier = modifierKeysym ? keycodeOf(modifierKeysym) : 0;
    const xcb_keycode_t key = keycodeOf(keysym);
    // The modifier is held around the whole press and release of the key, and released last.
    if (modifier)
        fake(XCB_KEY_PRESS, modifier);
    fake(XCB_KEY_PRESS, key);
    fake(XCB_KEY_RELEASE, key);
    if (modifier)
        fake(XCB_KEY_RELEASE, modifier);
}

void X11TestHost::typeText(const std::string& text)
{
    for (const char c : text)
    {
        // For ASCII letters, digits and space the keysym equals the character code. Example: 'B'
        // is sent as keysym 'b' with Shift held.
        const bool upper = c >= 'A' && c <= 'Z';
        typeKey(upper ? static_cast<uint32_t>(c - 'A' + 'a') : static_cast<uint32_t>(c), upper);
    }
}

cairo_surface_t* X11TestHost::capture(xcb_window_t w) const
{
    const auto [width, height] = sizeOf(w);
    if (width == 0)
        return nullptr;
    // A full-window Z-pixmap read with all planes; a window whose size query failed returns null
    // before this request.
    auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, static_cast<uint16_t>(width),
                                static_cast<uint16_t>(height), ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
    if (!reply)
        return nullptr;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    const int stride = cairo_image_surface_get_stride(image);
    const auto* source = xcb_get_image_data(reply);
    // The server pads each row, so the source stride comes from the total data length. Example:
    // 12000 bytes for 10 rows gives 1200 bytes per row.
    const int sourceStride = xcb_get_image_data_length(reply) / height;
    // Cairo requires a flush before writing to the surface's memory and mark_dirty after it.
    cairo_surface_flush(image);
    unsigned char* target = cairo_image_surface_get_data(image);
    for (int y = 0; y < height; ++y)
        std::memcpy(target + y * stride, source + y * sourceStride, static_cast<size_t>(width) * 4);
    cairo_surface_mark_dirty(image);
    std::free(reply);
    return image;
}

uint32_t X11TestHost::pixelAt(xcb_window_t w, int x, int y) const
{
    uint32_t pixel = 0;
    // Reads a single pixel through a 1x1 image.
    auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, w, static_cast<int16_t>(x),
                                static_cast<int16_t>(y), 1, 1, ~0u);
    if (xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr))
    {
        if (xcb_get_image_data_length(reply) >= 4)
            std::memcpy(&pixel, xcb_get_image_data(reply), 4);
        std::free(reply);
    }
    // Only the low 24 bits are kept, and a failed read gives 0.
    return pixel & 0xFFFFFF;
}

bool X11TestHost::saveScreenshot(const std::string& pngPath) const
{
    // The whole screen is captured through the root window, not only the host's windows.
    cairo_surface_t* image = capture(root);
    if (!image)
        return false;
    const bool ok = cairo_surface_write_to_png(image, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return ok;
}

int X11TestHost::clientCount() const
{
    // Stays -1 when the X-Resource query fails, for example when the server lacks that extension.
    int count = -1;
    if (xcb_res_query_clients_reply_t* reply = xcb_res_query_clients_reply(connection, xcb_res_query_clients(connection), nullptr))
    {
        count = static_cast<int>(reply->num_clients);
        std::free(reply);
    }
    return count;
}

} // namespace scorchwire::x11test
