/*
 * Runs the frame's platform window on X11. It uses its own xcb connection and a child window
 * inside the host's parent window, and watches the connection's socket through a RunLoopRelay so
 * the host can swap run loops. processEvents reads events and dispatches them to the CFrame,
 * KeyboardFocus, XdndTarget and X11Keyboard. invalidate starts a short timer whose ticks read
 * pending events and redraw. Drawing renders dirty regions into an image surface and copies the
 * changed parts to the window. The shared alive flag tells running loops that a frame callback
 * destroyed this object.
 */
#include "x11/X11Frame.h"

#include "x11/KeyboardFocus.h"
#include "x11/X11Keyboard.h"
#include "x11/XdndTarget.h"

#include "viewkit/CDrawContext.h"
#include "viewkit/CFrame.h"
#include "viewkit/CVSTGUITimer.h"

#include "timer.h"

#include <algorithm>
#include <cairo-xcb.h>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace scorchwire::gui::x11 {

namespace {
// XEmbed: protocol version and the flag that asks the embedder to show the window.
constexpr uint32_t kXEmbedVersion = 0;
constexpr uint32_t kXEmbedMapped = 1 << 0;

// Wheel buttons of the core protocol: up, down, left, right.
constexpr uint8_t kWheelUp = 4, kWheelDown = 5, kWheelLeft = 6, kWheelRight = 7;

/** Drives every CVSTGUITimer of the module while at least one window is open, from the module's
    tick service (and so from the host's run loop); one driver whatever the number of windows. */
class ViewTimerDriver : public Steinberg::ITimerCallback
{
public:
    // Each tick advances the timers by this nominal 10 ms, not by measured time.
    static constexpr uint32_t kTickMs = 10;

    static void acquire()
    {
        ViewTimerDriver& driver = instance();
        // The first user creates the timer; later windows only add to the count.
        if (driver.users++ == 0)
            driver.timer = Steinberg::Timer::create(&driver, kTickMs);
    }
    static void release()
    {
        ViewTimerDriver& driver = instance();
        // A release with no users does nothing; the last user's release stops the timer and
        // releases it.
        if (driver.users == 0 || --driver.users > 0)
            return;
        if (Steinberg::Timer* timer = std::exchange(driver.timer, nullptr))
        {
            timer->stop();
            timer->release();
        }
    }
    void onTimer(Steinberg::Timer*) override { CVSTGUITimer::advanceAll(kTickMs); }

private:
    static ViewTimerDriver& instance()
    {
        // A function-local static, built on first use and shared by every window of the module.
        static ViewTimerDriver driver;
        return driver;
    }
    Steinberg::Timer* timer = nullptr;
    int users = 0;
};

// One round trip to the server; XCB_NONE when the reply fails.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_atom_t atom = XCB_NONE;
    auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr))
    {
        atom = reply->atom;
        std::free(reply);
    }
    return atom;
}

xcb_visualtype_t* findVisual(const xcb_screen_t* screen, xcb_visualid_t id)
{
    // Searches every allowed depth of the screen; nullptr when the id is not listed.
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == id)
                return visuals.data;
    return nullptr;
}

int32_t buttonBit(uint8_t detail)
{
    // Buttons 4 to 7 are wheel steps handled before this is called; 8 and 9 map to kButton4 and
    // kButton5, and anything else maps to 0, which callers skip.
    switch (detail)
    {
        case 1: return kLButton;
        case 2: return kMButton;
        case 3: return kRButton;
        case 8: return kButton4;
        case 9: return kButton5;
        default: return 0;
    }
}

int32_t heldButtons(uint16_t state)
{
    int32_t bits = 0;
    // Only the first three buttons are reported for motion and crossing events.
    if (state & XCB_BUTTON_MASK_1)
        bits |= kLButton;
    if (state & XCB_BUTTON_MASK_2)
        bits |= kMButton;
    if (state & XCB_BUTTON_MASK_3)
        bits |= kRButton;
    return bits;
}

/** Device rectangle scaled to physical pixels, widened to whole pixels. */
CRect scaledOut(const CRect& rect, double scale)
{
    // Example at scale 1.5: (1, 1, 3, 3) becomes (1.5, 1.5, 4.5, 4.5) and is widened to (1, 1, 5,
    // 5), so no partly covered pixel is left out.
    return CRect(std::floor(rect.left * scale), std::floor(rect.top * scale), std::ceil(rect.right * scale),
                 std::ceil(rect.bottom * scale));
}
} // namespace

X11Frame* X11Frame::create(CFrame* frame, xcb_window_t parent, const PlatformFrameConfig& config)
{
    // Needs a frame, a parent window and a run loop; a non-positive scale counts as 1.
    if (!frame || parent == XCB_NONE || !config.runLoop)
        return nullptr;
    const double scale = config.contentScaleFactor > 0 ? config.contentScaleFactor : 1;
    auto* window = new X11Frame(frame, config.runLoop, scale);
    if (!window->openWindow(parent))
    {
        // The destructor releases whatever openWindow had set up before failing.
        delete window;
        return nullptr;
    }
    return window;
}

// owned() adopts the relay's initial reference instead of adding one. alive is a shared_ptr so
// that copies taken by callbacks outlive this object and can still be tested.
X11Frame::X11Frame(CFrame* frame, Steinberg::Linux::IRunLoop* runLoop, double scale)
: frame(frame), runLoop(Steinberg::owned(new RunLoopRelay(runLoop))), scale(scale), alive(std::make_shared<bool>(true))
{
    ViewTimerDriver::acquire();
}

// alive is cleared before anything else, so a processEvents or onButtonPress further up the stack
// stops once its callback returns. The helpers are abandoned before the list drops them.
X11Frame::~X11Frame()
{
    *alive = false;
    for (auto& helper : helpers)
        helper->abandon();
    helpers.clear();
    releaseDisplay();
    ViewTimerDriver::release();
}

int X11Frame::physicalWidth() const
{
    // The 1e-9 keeps floating error from adding a pixel: 100 × 1.1 gives 110.00000000000001, which
    // would round up to 111. The result is at least 1, because X rejects windows of zero size.
    return std::max(1, static_cast<int>(std::ceil(frame->getWidth() * scale - 1e-9)));
}

int X11Frame::physicalHeight() const
{
    return std::max(1, static_cast<int>(std::ceil(frame->getHeight() * scale - 1e-9)));
}

CPoint X11Frame::toFrame(int x, int y) const
{
    // Event coordinates are physical pixels; dividing by the scale gives frame coordinates, so x
    // 150 at scale 1.5 is 100.
    return CPoint(x / scale, y / scale);
}

bool X11Frame::openWindow(xcb_window_t parent)
{
    // A separate connection to the default display, not the host's. xcb_connect returns a
    // connection in an error state rather than null, and that connection must still be
    // disconnected.
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
    {
        xcb_disconnect(std::exchange(connection, nullptr));
        return false;
    }
    xcb_generic_error_t* error = nullptr;
    // The parent's geometry gives its root window, which picks the screen and so the depth, visual
    // and colour map.
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, parent), &error);
    std::free(error);
    if (!geometry)
    {
        releaseDisplay();
        return false;
    }
    root = geometry->root;
    std::free(geometry);
    const xcb_screen_t* screen = nullptr;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        if (it.data->root == root)
            screen = it.data;
    visual = screen ? findVisual(screen, screen->root_visual) : nullptr;
    if (!visual)
    {
        releaseDisplay();
        return false;
    }

    window = xcb_generate_id(connection);
    const uint32_t eventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE
                               | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW
                               | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE
                               | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY
                               | XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Own visual and colour map: the host's window may have another depth.
    const uint32_t values[] = {screen->black_pixel, 0, eventMask, screen->default_colormap};
    // The value list must follow the order of the CW bits: background pixel, border pixel, event
    // mask, colour map. The checked request waits for the server's answer, so a bad parent fails
    // here.
    auto cookie = xcb_create_window_checked(connection, screen->root_depth, window, parent, 0, 0,
                                            static_cast<uint16_t>(physicalWidth()),
                                            static_cast<uint16_t>(physicalHeight()), 0,
                                            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                                            XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK
                                                | XCB_CW_COLORMAP,
                                            values);
    if (xcb_generic_error_t* createError = xcb_request_check(connection, cookie))
    {
        std::free(createError);
        // Cleared so that releaseDisplay does not destroy a window that was never made.
        window = XCB_NONE;
        releaseDisplay();
        return false;
    }

    const xcb_atom_t embedInfo = internAtom(connection, "_XEMBED_INFO");
    const uint32_t info[] = {kXEmbedVersion, kXEmbedMapped};
    // Declares XEmbed support and asks the embedder to map the window.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, embedInfo, embedInfo, 32, 2, info);

    // Drop positions arrive in root coordinates. The translator maps them into this window and
    // then to frame coordinates, and gives (0, 0) when the translation fails.
    dnd = std::make_unique<XdndTarget>(
        connection, window, frame,
        [this](int16_t rootX, int16_t rootY) {
            auto cookie = xcb_translate_coordinates(connection, root, window, rootX, rootY);
            CPoint where;
            if (xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection, cookie, nullptr))
            {
                where = toFrame(reply->dst_x, reply->dst_y);
                std::free(reply);
            }
            return where;
        },
        alive);
    dnd->advertise();
    keyboard = std::make_unique<X11Keyboard>(connection);
    keyboardFocus = std::make_unique<KeyboardFocus>(connection, window, frame);
    keyboardFocus->start();

    // Both surfaces have the physical size; views draw into the backing image, which is then
    // copied to the window surface.
    windowSurface = cairo_xcb_surface_create(connection, window, visual, physicalWidth(), physicalHeight());
    backing = cairo_image_surface_create(CAIRO_FORMAT_RGB24, physicalWidth(), physicalHeight());
    xcb_map_window(connection, window);
    xcb_flush(connection);
    // Without the socket watch no event would ever be read, so a failed registration undoes the
    // whole window.
    if (!connectionWatch.watchFd(runLoop, xcb_get_file_descriptor(connection), [this] { processEvents(); }))
    {
        releaseDisplay();
        return false;
    }
    return true;
}

void X11Frame::releaseDisplay()
{
    // Watches and timers go first, so no callback runs on a half-released frame. The objects that
    // keep the connection are reset before it closes.
    connectionWatch.unregister();
    redrawTimer.unregister();
    exposed.clear();
    dnd.reset();
    keyboard.reset();
    keyboardFocus.reset();
    if (backing)
        cairo_surface_destroy(std::exchange(backing, nullptr));
    if (windowSurface)
    {
        // cairo keeps a device per display connection: finish it before the connection goes, or a
        // later connection at the same address would meet a stale one.
        cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(windowSurface));
        cairo_surface_destroy(std::exchange(windowSurface, nullptr));
        if (device)
        {
            cairo_device_finish(device);
            cairo_device_destroy(device);
        }
    }
    // Everything below needs a connection, so a second call returns here.
    if (!connection)
        return;
    // No destroy request is sent over a broken connection, or for a window already known to be
    // gone.
    if (window != XCB_NONE && !xcb_connection_has_error(connection))
        xcb_destroy_window(connection, window);
    window = XCB_NONE;
    xcb_flush(connection);
    xcb_disconnect(std::exchange(connection, nullptr));
}

void X11Frame::processEvents()
{
    // A local copy keeps the flag readable even if a handler deletes this object.
    auto token = alive;
    // releaseDisplay, called from inside a handler, nulls the connection and so ends the loop.
    while (connection)
    {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event)
        {
            if (xcb_connection_has_error(connection))
            {
                releaseDisplay();
                return;
            }
            // Redrawing happens only once the socket has no more events, so a burst of input
            // produces a single redraw.
            redraw();
            // Drawing waits for replies, and events read meanwhile wait in the connection's
            // queue, where no readable socket would announce them.
            event = xcb_poll_for_queued_event(connection);
            if (!event)
                return;
        }
        handleEvent(event);
        std::free(event);
        if (!*token)
            return;
    }
}

void X11Frame::handleEvent(xcb_generic_event_t* event)
{
    // Masking with 0x7F drops the bit that X sets on events sent by another client, so sent client
    // messages reach the same cases.
    switch (event->response_type & 0x7F)
    {
        case XCB_EXPOSE:
        {
            const auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
            // Kept in physical pixels, as the server sent them, and copied from the backing image
            // on the next redraw.
            exposed.emplace_back(expose->x, expose->y, expose->x + expose->width, expose->y + expose->height);
            break;
        }
        case XCB_BUTTON_PRESS: onButtonPress(reinterpret_cast<xcb_button_press_event_t*>(event)); break;
        case XCB_BUTTON_RELEASE: onButtonRelease(reinterpret_cast<xcb_button_release_event_t*>(event)); break;
        case XCB_MOTION_NOTIFY:
        {
            const auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
            frame->platformOnMouseMoved(toFrame(motion->event_x, motion->event_y),
                                        CButtonState(heldButtons(motion->state)
                                                     | X11Keyboard::buttonModifiers(motion->state)));
            break;
        }
        case XCB_ENTER_NOTIFY:
        {
            const auto* enter = reinterpret_cast<xcb_enter_notify_event_t*>(event);
            // Crossings caused by grabs and ungrabs are not pointer moves.
            if (enter->mode == XCB_NOTIFY_MODE_NORMAL)
                frame->platformOnMouseMoved(toFrame(enter->event_x, enter->event_y),
                                            CButtonState(heldButtons(enter->state)));
            break;
        }
        case XCB_LEAVE_NOTIFY:
        {
            const auto* leave = reinterpret_cast<xcb_leave_notify_event_t*>(event);
            // INFERIOR means the pointer went into a child window and is still inside.
            if (leave->mode == XCB_NOTIFY_MODE_NORMAL && leave->detail != XCB_NOTIFY_DETAIL_INFERIOR)
                frame->platformOnMouseExited();
            break;
        }
        case XCB_KEY_PRESS: onKey(reinterpret_cast<xcb_key_press_event_t*>(event), true); break;
        case XCB_KEY_RELEASE: onKey(reinterpret_cast<xcb_key_press_event_t*>(event), false); break;
        case XCB_FOCUS_IN:
            if (keyboardFocus)
                keyboardFocus->onFocusIn(reinterpret_cast<xcb_focus_in_event_t*>(event));
            break;
        case XCB_FOCUS_OUT:
            if (keyboardFocus)
                keyboardFocus->onFocusOut(reinterpret_cast<xcb_focus_out_event_t*>(event));
            break;
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window)
            {
                // The host destroyed its window (and ours with it) before removing the view.
                window = XCB_NONE;
                releaseDisplay();
            }
            break;
        case XCB_CLIENT_MESSAGE: onClientMessage(reinterpret_cast<xcb_client_message_event_t*>(event)); break;
        case XCB_SELECTION_NOTIFY:
            if (dnd)
                dnd->handleSelectionNotify(reinterpret_cast<xcb_selection_notify_event_t*>(event));
            break;
        case XCB_PROPERTY_NOTIFY:
            if (dnd)
                dnd->handlePropertyNotify(reinterpret_cast<xcb_property_notify_event_t*>(event));
            break;
        case XCB_MAPPING_NOTIFY:
            // Keyboard and modifier remaps rebuild the key translation; pointer button remaps
            // leave it alone.
            if (reinterpret_cast<xcb_mapping_notify_event_t*>(event)->request != XCB_MAPPING_POINTER)
                keyboard = std::make_unique<X11Keyboard>(connection);
            break;
        default: break; // errors of requests on a window that is already gone, and the rest
    }
}

void X11Frame::onClientMessage(const xcb_client_message_event_t* message)
{
    // XEmbed messages stop here, handled or not; everything else goes to drag and drop.
    if (keyboardFocus && keyboardFocus->handleClientMessage(message))
        return;
    if (dnd)
        dnd->handleClientMessage(message);
}

void X11Frame::onButtonPress(const xcb_button_press_event_t* event)
{
    // Stored for every press, wheel steps included.
    lastInputTime = event->time;
    const CPoint where = toFrame(event->event_x, event->event_y);
    const int32_t modifiers = X11Keyboard::buttonModifiers(event->state);
    if (event->detail >= kWheelUp && event->detail <= kWheelRight)
    {
        // Buttons 4 and 5 are vertical and 6 and 7 horizontal; up and right step +1, down and left
        // step −1.
        const bool vertical = event->detail <= kWheelDown;
        const float step = event->detail == kWheelUp || event->detail == kWheelRight ? 1.f : -1.f;
        frame->platformOnMouseWheel(where, vertical ? kMouseWheelAxisY : kMouseWheelAxisX, step,
                                    CButtonState(modifiers));
        return;
    }
    const int32_t button = buttonBit(event->detail);
    if (!button)
        return;
    // A double click needs the same button as the previous press, within kDoubleClickMs and within
    // kDoubleClickDistance on each axis. Buttons start at 1, so a stored 0 never matches.
    const bool doubleClick = event->detail == lastPressButton && event->time - lastPressTime <= kDoubleClickMs
                             && std::abs(event->event_x - lastPressX) <= kDoubleClickDistance
                             && std::abs(event->event_y - lastPressY) <= kDoubleClickDistance;
    // A third press starts over rather than making a second double click.
    lastPressButton = doubleClick ? 0 : event->detail;
    lastPressTime = event->time;
    lastPressX = event->event_x;
    lastPressY = event->event_y;

    // The mouse-down handler may destroy this window or release the display, so both are checked
    // before going on.
    auto token = alive;
    frame->platformOnMouseDown(where, CButtonState(button | modifiers | (doubleClick ? kDoubleClick : 0)));
    if (!*token || !connection)
        return;
    // A view that takes typing (a text field) needs the keyboard: asked for on its click.
    if (keyboardFocus)
        keyboardFocus->pressHandled(event->time);
}

void X11Frame::onButtonRelease(const xcb_button_release_event_t* event)
{
    lastInputTime = event->time;
    const int32_t button = buttonBit(event->detail);
    // Wheel buttons stop here, since buttonBit gives 0 for them, so wheel releases are not
    // reported.
    if (!button)
        return;
    frame->platformOnMouseUp(toFrame(event->event_x, event->event_y),
                             CButtonState(button | X11Keyboard::buttonModifiers(event->state)));
}

void X11Frame::onKey(const xcb_key_press_event_t* event, bool down)
{
    // Kept as the time for focus requests made outside event handling, in focusViewChanged.
    lastInputTime = event->time;
    VstKeyCode key;
    // Keys that X11Keyboard cannot translate are dropped.
    if (!keyboard || !keyboard->translate(event->detail, event->state, key))
        return;
    if (down)
        frame->platformOnKeyDown(key);
    else
        frame->platformOnKeyUp(key);
}

void X11Frame::invalidate()
{
    // At most one timer runs; it keeps ticking until redraw finds no dirty rectangles and
    // unregisters it.
    if (connection && window != XCB_NONE && !redrawTimer.isRegistered())
        redrawTimer.startTimer(runLoop, kRedrawMs, [this] { onRedrawTimer(); });
}

void X11Frame::onRedrawTimer()
{
    if (!connection)
        return;
    // Events that a round trip left in the queue would otherwise wait for the next byte.
    if (xcb_connection_has_error(connection))
    {
        releaseDisplay();
        return;
    }
    // The redraw runs inside processEvents, once the queue is empty.
    processEvents();
}

void X11Frame::redraw()
{
    if (!connection || window == XCB_NONE || !backing)
        return;
    // Moved out so that expose events read while drawing start a new list; clear() puts the
    // moved-from vector into a known empty state.
    std::vector<CRect> copies = std::move(exposed);
    exposed.clear();
    if (!frame->getDirtyRects().empty())
    {
        // Dirty areas are first filled with the background and then rendered over, all in the
        // backing image.
        cairo_t* cr = cairo_create(backing);
        // Parts that no view covers show the frame's colour, not what was there before.
        const CColor background = frame->getBackgroundColor();
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, background.red / 255.0, background.green / 255.0, background.blue / 255.0);
        for (const CRect& rect : frame->getDirtyDeviceRects())
        {
            const CRect physical = scaledOut(rect, scale);
            cairo_rectangle(cr, physical.left, physical.top, physical.getWidth(), physical.getHeight());
        }
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // forget() drops this function's reference to the context once rendering is done.
        auto* context = new CDrawContext(cr, CRect(0, 0, physicalWidth(), physicalHeight()), scale);
        for (const CRect& drawn : frame->renderDirty(context))
            copies.push_back(scaledOut(drawn, scale));
        context->forget();
        cairo_destroy(cr);
        // Flushed before the image is read as a source below.
        cairo_surface_flush(backing);
    }
    if (!copies.empty())
    {
        // Only the exposed and freshly drawn rectangles are copied, with SOURCE, so the window
        // takes the image's pixels as they are.
        cairo_t* cr = cairo_create(windowSurface);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, backing, 0, 0);
        for (const CRect& rect : copies)
            cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(windowSurface);
        xcb_flush(connection);
    }
    // Stops the redraw timer once nothing is dirty; otherwise it fires again after kRedrawMs.
    if (frame->getDirtyRects().empty())
        redrawTimer.unregister();
}

void X11Frame::resizeWindow()
{
    if (!connection || window == XCB_NONE)
        return;
    const uint32_t size[] = {static_cast<uint32_t>(physicalWidth()), static_cast<uint32_t>(physicalHeight())};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    cairo_xcb_surface_set_size(windowSurface, physicalWidth(), physicalHeight());
    // An image surface cannot be resized, so a new one replaces it, and the whole frame is marked
    // invalid to fill it.
    cairo_surface_destroy(backing);
    backing = cairo_image_surface_create(CAIRO_FORMAT_RGB24, physicalWidth(), physicalHeight());
    xcb_flush(connection);
    frame->invalid();
}

void X11Frame::focusViewChanged()
{
    if (!keyboardFocus)
        return;
    keyboardFocus->focusViewChanged(lastInputTime);
    // Outside event handling, its round trips may leave events in the queue: the pending-redraw
    // timer reads them.
    invalidate();
}

void X11Frame::setRunLoop(Steinberg::Linux::IRunLoop* next)
{
    // Moves the connection watch, the redraw timer and every other registration made through the
    // relay.
    runLoop->retarget(next);
}

void X11Frame::setSize(const CRect& /*frameDeviceSize*/)
{
    resizeWindow();
}

void X11Frame::setContentScaleFactor(double factor)
{
    // !(factor > 0) also rejects NaN; an unchanged factor does not resize.
    if (!(factor > 0) || factor == scale)
        return;
    scale = factor;
    resizeWindow();
}

bool X11Frame::launchHelper(const std::string& program, const std::vector<std::string>& args)
{
    auto helper = std::make_unique<ChildProcess>();
    ChildProcess* raw = helper.get();
    // The exit callback finds its own entry by pointer and removes it. A helper that fails to
    // start is destroyed when helper leaves scope.
    const bool started = helper->start(runLoop, program, args, false, [this, raw](int, const std::string&) {
        helpers.erase(std::remove_if(helpers.begin(), helpers.end(),
                                     [raw](const std::unique_ptr<ChildProcess>& h) { return h.get() == raw; }),
                      helpers.end());
    });
    if (started)
        helpers.push_back(std::move(helper));
    return started;
}

} // namespace scorchwire::gui::x11
