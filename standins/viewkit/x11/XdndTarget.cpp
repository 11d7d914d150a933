/*
 * Receives XDND drags on the frame's window and hands dropped text/uri-list data to the frame.
 * advertise interns the atoms and marks the window aware; the owner then routes client messages,
 * selection notifications and property notifications here. An Enter records the source and whether
 * it offers a URI list. The first Position or Drop asks for the selection; the transfer, direct or
 * INCR, ends in finishTransfer, which parses the list and calls deliverPending to answer pending
 * positions and drops. The shared alive flag lets each frame callback be followed by a check that
 * this target still exists.
 */
#include "x11/XdndTarget.h"

#include "x11/UriList.h"

#include "viewkit/CFrame.h"

#include <cstdlib>
#include <cstring>

namespace scorchwire::gui::x11 {

namespace {
// This version is written into XdndAware; onEnter ignores sources below kMinSourceVersion.
constexpr uint32_t kProtocolVersion = 5;
constexpr uint32_t kMinSourceVersion = 3;
// A type list longer than this is read no further.
constexpr uint32_t kMaxTypes = 64;

// Names are interned in this order into atoms, so each one's position must match the index used
// with atoms; advertise checks only the count.
const char* const kAtomNames[] = {
    "XdndAware",      "XdndEnter",      "XdndPosition",   "XdndStatus",    "XdndLeave",
    "XdndDrop",       "XdndFinished",   "XdndSelection",  "XdndTypeList",  "XdndActionCopy",
    "XdndActionMove", "text/uri-list",  "_SCORCHWIRE_XDND_DATA", "INCR",
};
} // namespace

XdndTarget::XdndTarget(xcb_connection_t* connection, xcb_window_t window, CFrame* frame, RootToFrame rootToFrame,
                       std::shared_ptr<bool> alive)
: connection(connection), window(window), frame(frame), rootToFrame(std::move(rootToFrame)), alive(std::move(alive))
{
}

void XdndTarget::advertise()
{
    static_assert(sizeof kAtomNames / sizeof kAtomNames[0] == kAtomCount, "one name per atom");
    // Every request goes out before any reply is awaited, so the round trips overlap. An atom
    // whose reply fails is not set here.
    xcb_intern_atom_cookie_t cookies[kAtomCount];
    for (int i = 0; i < kAtomCount; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    for (int i = 0; i < kAtomCount; ++i)
    {
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr))
        {
            atoms[i] = reply->atom;
            std::free(reply);
        }
    }
    const uint32_t version = kProtocolVersion;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms[kAware], XCB_ATOM_ATOM, 32, 1, &version);
}

bool XdndTarget::handleClientMessage(const xcb_client_message_event_t* message)
{
    // XDND messages all use format 32. A NONE type is refused so that an atom left NONE by a
    // failed intern cannot match it.
    if (message->format != 32 || message->type == XCB_NONE)
        return false;
    if (message->type == atoms[kEnter])
        onEnter(message);
    else if (message->type == atoms[kPosition])
        onPosition(message);
    else if (message->type == atoms[kLeave])
    {
        // A Leave from any source other than the current one is taken but ignored.
        if (message->data.data32[0] == source)
            onLeave();
    }
    else if (message->type == atoms[kDrop])
        onDrop(message);
    else
        return false;
    return true;
}

// Returns to the idle state between drags; swapping with an empty string frees the received buffer
// rather than only clearing it.
void XdndTarget::reset()
{
    source = XCB_NONE;
    sourceVersion = 0;
    offersUriList = false;
    dataRequested = dataArrived = positionPending = dropPending = entered = incremental = false;
    std::string().swap(received);
    operation = DragOperation::None;
    data.reset();
}

void XdndTarget::onEnter(const xcb_client_message_event_t* message)
{
    // A new Enter arriving without a Leave first ends the previous drag at the frame.
    if (entered && frame)
        frame->platformOnDragLeave(data.get(), position, CButtonState());
    reset();
    const uint32_t* l = message->data.data32;
    // The source's version is the top byte of the second word; e.g. 0x05000001 gives version 5
    // with the more-than-three-types bit set.
    sourceVersion = l[1] >> 24;
    if (sourceVersion < kMinSourceVersion)
        return;
    source = l[0];
    if (l[1] & 1)
    {
        // More than three types: the full list is a property of the source window.
        auto cookie = xcb_get_property(connection, 0, source, atoms[kTypeList], XCB_ATOM_ATOM, 0, kMaxTypes);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr))
        {
            const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            // The length is in bytes, four per atom; at most kMaxTypes atoms were asked for.
            const int count = xcb_get_property_value_length(reply) / 4;
            for (int i = 0; i < count; ++i)
                offersUriList = offersUriList || types[i] == atoms[kUriList];
            std::free(reply);
        }
    }
    else
    {
        // Otherwise up to three types sit in words 2 to 4 of the message.
        for (int i = 2; i < 5; ++i)
            offersUriList = offersUriList || l[i] == atoms[kUriList];
    }
}

void XdndTarget::onPosition(const xcb_client_message_event_t* message)
{
    const uint32_t* l = message->data.data32;
    if (l[0] != source || source == XCB_NONE)
        return;
    // Root coordinates are packed with x in the high 16 bits and y in the low 16. The int16_t
    // casts keep negative values, e.g. 0xFFF60014 gives x -10, y 20.
    position = rootToFrame(static_cast<int16_t>(l[2] >> 16), static_cast<int16_t>(l[2] & 0xFFFF));
    // Without a URI list or a frame, each position is refused at once and no data is fetched.
    if (!offersUriList || !frame)
    {
        sendStatus(DragOperation::None);
        return;
    }
    positionPending = true;
    // Data is requested once per drag, with the position's timestamp from word 3. The answer comes
    // later through handleSelectionNotify unless it has already arrived.
    if (!dataRequested)
        requestData(sourceVersion >= 1 ? l[3] : XCB_CURRENT_TIME);
    if (dataArrived)
        deliverPending();
}

void XdndTarget::onLeave()
{
    if (entered && frame)
        frame->platformOnDragLeave(data.get(), position, CButtonState());
    reset();
}

void XdndTarget::onDrop(const xcb_client_message_event_t* message)
{
    const uint32_t* l = message->data.data32;
    if (l[0] != source || source == XCB_NONE)
        return;
    // An unusable drop is finished as refused right away, so the source is not left waiting.
    if (!offersUriList || !frame)
    {
        sendFinished(false, DragOperation::None);
        reset();
        return;
    }
    dropPending = true;
    if (!dataRequested)
        requestData(l[2]);
    if (dataArrived)
        deliverPending();
}

// The converted list is to be written to the data property on this window and announced by a
// SelectionNotify.
void XdndTarget::requestData(xcb_timestamp_t time)
{
    dataRequested = true;
    xcb_convert_selection(connection, window, atoms[kSelection], atoms[kUriList], atoms[kDataProperty], time);
    xcb_flush(connection);
}

bool XdndTarget::handleSelectionNotify(const xcb_selection_notify_event_t* notify)
{
    // Only the notification for this drag's own request counts, and only while no transfer is
    // finished or under way.
    if (notify->requestor != window || notify->selection != atoms[kSelection] || !dataRequested || dataArrived
        || incremental)
        return false;
    bool complete = false;
    if (notify->property != XCB_NONE)
    {
        // Read and deleted at once; the deletion also starts an INCR transfer.
        auto cookie = xcb_get_property(connection, 1, window, notify->property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                       kMaxDataBytes / 4);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr))
        {
            const auto* value = static_cast<const char*>(xcb_get_property_value(reply));
            const auto length = static_cast<size_t>(xcb_get_property_value_length(reply));
            // With INCR the source sends the data in pieces, each announced by a PropertyNotify.
            // If the size announced in the first word exceeds kMaxDataBytes, incremental stays
            // false and the transfer is finished as refused.
            if (reply->type == atoms[kIncr] && reply->format == 32 && length >= 4)
            {
                // The value is a lower bound of the size: more than the limit is refused now.
                uint32_t announced = 0;
                std::memcpy(&announced, value, sizeof announced);
                incremental = announced <= kMaxDataBytes;
            }
            // Unfinished reads are refused rather than cut.
            else if (reply->format == 8 && reply->bytes_after == 0 && reply->type != XCB_NONE)
            {
                received.assign(value, length);
                complete = true;
            }
            std::free(reply);
        }
    }
    // Refused reads and complete direct reads both end here; only an accepted INCR waits for
    // property notifications.
    if (!incremental)
        finishTransfer(complete);
    return true;
}

bool XdndTarget::handlePropertyNotify(const xcb_property_notify_event_t* notify)
{
    if (!incremental || notify->window != window || notify->atom != atoms[kDataProperty]
        || notify->state != XCB_PROPERTY_NEW_VALUE)
        return false;
    // One word more than the room left shows that the data would exceed the limit.
    const uint32_t roomWords = static_cast<uint32_t>((kMaxDataBytes - received.size()) / 4 + 1);
    auto cookie = xcb_get_property(connection, 1, window, atoms[kDataProperty], XCB_GET_PROPERTY_TYPE_ANY, 0, roomWords);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    // A failed read ends the transfer as refused.
    if (!reply)
    {
        finishTransfer(false);
        return true;
    }
    const auto length = static_cast<size_t>(xcb_get_property_value_length(reply));
    const bool fits = reply->bytes_after == 0 && received.size() + length <= kMaxDataBytes;
    // Non-empty pieces are appended; the deleting read lets the source send the next one.
    if (reply->format == 8 && fits && length > 0)
        received.append(static_cast<const char*>(xcb_get_property_value(reply)), length);
    else
        // An empty piece ends the transfer; anything else wrong ends it refused.
        finishTransfer(reply->format == 8 && fits && length == 0);
    std::free(reply);
    return true;
}

void XdndTarget::finishTransfer(bool complete)
{
    incremental = false;
    dataArrived = true;
    // A failed transfer still yields an empty drop source, so deliverPending sees data with no
    // items and refuses.
    data = complete ? parseUriList(received) : makeOwned<CDropSource>();
    std::string().swap(received);
    deliverPending();
}

void XdndTarget::deliverPending()
{
    // A local copy: the frame callbacks may destroy this target, after which only the token may be
    // read.
    auto token = alive;
    const bool hasItems = data && data->getCount() > 0;
    // Enter goes out on the first delivery even without a pending position, as when data arrives
    // only for a drop. Later deliveries send Move only for a pending position.
    if (hasItems && (positionPending || !entered))
    {
        operation = entered ? frame->platformOnDragMove(data.get(), position, CButtonState())
                            : frame->platformOnDragEnter(data.get(), position, CButtonState());
        if (!*token)
            return;
        entered = true;
    }
    if (dropPending)
    {
        bool accepted = false;
        // Drops only when the frame chose an operation at the last enter or move; otherwise an
        // entered frame is told the drag left.
        if (hasItems && operation != DragOperation::None)
        {
            accepted = frame->platformOnDrop(data.get(), position, CButtonState());
            if (!*token)
                return;
        }
        else if (entered)
        {
            frame->platformOnDragLeave(data.get(), position, CButtonState());
            if (!*token)
                return;
        }
        sendFinished(accepted, accepted ? operation : DragOperation::None);
        reset();
        return;
    }
    if (positionPending)
    {
        positionPending = false;
        sendStatus(hasItems ? operation : DragOperation::None);
    }
}

// Copy and Move map to their action atoms; None gives NONE.
xcb_atom_t XdndTarget::actionAtom(DragOperation operation) const
{
    switch (operation)
    {
        case DragOperation::Copy: return atoms[kActionCopy];
        case DragOperation::Move: return atoms[kActionMove];
        case DragOperation::None: break;
    }
    return XCB_NONE;
}

void XdndTarget::sendStatus(DragOperation operation)
{
    const bool accept = operation != DragOperation::None;
    // Bit 1: keep sending positions, the answer may change across the window.
    const uint32_t data[5] = {window, (accept ? 1u : 0u) | 2u, 0, 0, accept ? actionAtom(operation) : xcb_atom_t(XCB_NONE)};
    sendToSource(atoms[kStatus], data);
}

void XdndTarget::sendFinished(bool accepted, DragOperation operation)
{
    // Finished reports acceptance in word 1 and the action taken in word 2.
    const uint32_t data[5] = {window, accepted ? 1u : 0u, accepted ? actionAtom(operation) : xcb_atom_t(XCB_NONE), 0, 0};
    sendToSource(atoms[kFinished], data);
}

void XdndTarget::sendToSource(xcb_atom_t type, const uint32_t (&data)[5])
{
    // Nothing is sent once reset has cleared the source.
    if (source == XCB_NONE)
        return;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = source;
    event.type = type;
    std::memcpy(event.data.data32, data, sizeof data);
    // Sent straight to the source window with no event mask, and flushed so the answer leaves at
    // once.
    xcb_send_event(connection, 0, source, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

} // namespace scorchwire::gui::x11
