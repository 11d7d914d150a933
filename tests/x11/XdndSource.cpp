/*
 * Plays the source side of an XDND drag on a connection of its own. The constructor makes an
 * input-only window that owns XdndSelection. begin finds the deepest XdndAware window under a root
 * point and sends it enter and a first position; move, drop and leave address that same target.
 * pump must be called repeatedly to read the target's XdndStatus and XdndFinished replies into
 * counters and flags, and to answer its selection requests with the uri-list. When the list is
 * longer than pieceBytes, it is sent in INCR pieces, each piece following the requestor's deletion
 * of the property.
 */
#include "XdndSource.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace scorchwire::x11test {

XdndSource::XdndSource(const std::string& display, std::string uriList, size_t pieceBytes)
: data(std::move(uriList)), pieceBytes(pieceBytes)
{
    connection = xcb_connect(display.c_str(), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    root = screen->root;
    window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, 0, nullptr);
    actionCopy = atom("XdndActionCopy");
    xcb_set_selection_owner(connection, window, atom("XdndSelection"), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

XdndSource::~XdndSource()
{
    xcb_disconnect(connection);
}

xcb_atom_t XdndSource::atom(const char* name) const
{
    xcb_atom_t result = XCB_NONE;
    auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr))
    {
        result = reply->atom;
        std::free(reply);
    }
    return result;
}

void XdndSource::send(xcb_atom_t type, uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = target;
    event.type = type;
    // Every XDND message names the source window in its first data word.
    event.data.data32[0] = window;
    event.data.data32[1] = l1;
    event.data.data32[2] = l2;
    event.data.data32[3] = l3;
    event.data.data32[4] = l4;
    xcb_send_event(connection, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

bool XdndSource::begin(int rootX, int rootY)
{
    const xcb_atom_t aware = atom("XdndAware");
    // Cleared on each call, so a failed begin leaves no target from an earlier drag.
    target = XCB_NONE;
    xcb_window_t current = root;
    // Descends one level per pass through the child that contains the point. The deepest window
    // carrying a non-empty XdndAware property becomes the target, and the walk ends when no child
    // lies under the point.
    for (;;)
    {
        auto cookie = xcb_translate_coordinates(connection, root, current, static_cast<int16_t>(rootX),
                                                static_cast<int16_t>(rootY));
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection, cookie, nullptr);
        if (!reply)
            break;
        const xcb_window_t child = reply->child;
        std::free(reply);
        if (child == XCB_NONE)
            break;
        current = child;
        auto property = xcb_get_property(connection, 0, current, aware, XCB_ATOM_ATOM, 0, 1);
        if (xcb_get_property_reply_t* p = xcb_get_property_reply(connection, property, nullptr))
        {
            if (xcb_get_property_value_length(p) > 0)
                target = current;
            std::free(p);
        }
    }
    if (target == XCB_NONE)
        return false;
    send(atom("XdndEnter"), 5u << 24, atom("text/uri-list"), 0, 0);
    move(rootX, rootY);
    return true;
}

void XdndSource::move(int rootX, int rootY)
{
    // The position packs x into the high 16 bits and y into the low 16; example: (100, 40) becomes
    // 0x00640028.
    send(atom("XdndPosition"), 0, (static_cast<uint32_t>(rootX) << 16) | static_cast<uint32_t>(rootY), XCB_CURRENT_TIME,
         actionCopy);
}

void XdndSource::drop()
{
    send(atom("XdndDrop"), 0, XCB_CURRENT_TIME, 0, 0);
}

void XdndSource::leave()
{
    send(atom("XdndLeave"), 0, 0, 0, 0);
}

void XdndSource::pump()
{
    const xcb_atom_t status = atom("XdndStatus");
    const xcb_atom_t finishedAtom = atom("XdndFinished");
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
    {
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CLIENT_MESSAGE)
        {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == status)
            {
                ++statusCount;
                // Bit 0 of the second data word is the target's accept flag; each status
                // overwrites the previous one.
                accepted = message->data.data32[1] & 1;
            }
            else if (message->type == finishedAtom)
            {
                finished = true;
                finishedAccepted = message->data.data32[1] & 1;
                finishedAction = message->data.data32[2];
            }
        }
        else if (type == XCB_SELECTION_REQUEST)
            answerSelectionRequest(reinterpret_cast<xcb_selection_request_event_t*>(event));
        else if (type == XCB_PROPERTY_NOTIFY)
        {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            // Only deletions of the property being filled incrementally, on the current
            // requestor's window, advance the transfer.
            if (notify->window == incrRequestor && notify->atom == incrProperty && notify->state == XCB_PROPERTY_DELETE)
                sendNextPiece();
        }
        std::free(event);
    }
}

void XdndSource::answerSelectionRequest(const xcb_selection_request_event_t* request)
{
    ++selectionRequests;
    // Example: 1000 bytes with pieceBytes 256 are sent incrementally; a pieceBytes of 0 always
    // sends the whole list at once.
    if (pieceBytes > 0 && data.size() > pieceBytes)
    {
        // The size announced, then a piece after each deletion of the property.
        incrRequestor = request->requestor;
        incrProperty = request->property;
        incrType = request->target;
        incrOffset = 0;
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Selecting property changes on the requestor's window is what makes its deletions reach
        // pump.
        xcb_change_window_attributes(connection, incrRequestor, XCB_CW_EVENT_MASK, &events);
        const auto size = static_cast<uint32_t>(data.size());
        // The INCR property carries the total size in bytes; the data itself follows in later
        // pieces.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, atom("INCR"),
                            32, 1, &size);
    }
    else
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, request->target,
                            8, static_cast<uint32_t>(data.size()), data.data());
    // Both branches end with a SelectionNotify telling the requestor that the property is ready to
    // read.
    xcb_selection_notify_event_t notify;
    std::memset(&notify, 0, sizeof notify);
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = request->property;
    xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(connection);
}

void XdndSource::sendNextPiece()
{
    // Example with 1000 bytes and pieceBytes 256: the pieces are 256, 256, 256 and 232 bytes, then
    // an empty one.
    const size_t count = std::min(pieceBytes, data.size() - incrOffset);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, incrRequestor, incrProperty, incrType, 8,
                        static_cast<uint32_t>(count), data.data() + incrOffset);
    incrOffset += count;
    ++piecesSent;
    // The zero-length piece ends the transfer; piecesSent counts it too (five in the example). The
    // source then stops listening and clears incrRequestor so later deletions are ignored.
    if (count == 0)
    {
        const uint32_t none = 0;
        xcb_change_window_attributes(connection, incrRequestor, XCB_CW_EVENT_MASK, &none);
        incrRequestor = XCB_NONE;
    }
    xcb_flush(connection);
}

} // namespace scorchwire::x11test
