#pragma once

#include "viewkit/IDropTarget.h"

#include <functional>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace scorchwire::gui {
class CFrame;
}

namespace scorchwire::gui::x11 {

/** The receiving side of the XDND drag-and-drop protocol (version 5) for one window: it offers
    itself through XdndAware, fetches the dragged text/uri-list with a selection request (in
    pieces, as an INCR transfer, when the source finds it large), and hands the frame a package
    of file paths (platformOnDrag…, platformOnDrop). Answers to a position wait until the data
    has arrived, which the protocol allows. The window must report property changes to
    handlePropertyNotify. */
class XdndTarget
{
public:
    /** Frame device point of a root-window position. */
    using RootToFrame = std::function<CPoint(int16_t rootX, int16_t rootY)>;

    XdndTarget(xcb_connection_t* connection, xcb_window_t window, CFrame* frame, RootToFrame rootToFrame,
               std::shared_ptr<bool> alive);

    /** Interns the protocol's atoms and sets XdndAware on the window. */
    void advertise();
    /** Answers true when the message was part of the protocol. */
    bool handleClientMessage(const xcb_client_message_event_t* message);
    bool handleSelectionNotify(const xcb_selection_notify_event_t* notify);
    /** The next piece of an INCR transfer; true when the event belonged to one. */
    bool handlePropertyNotify(const xcb_property_notify_event_t* notify);

    /** Largest drag data accepted (a list of file URIs); larger data is refused whole. */
    static constexpr uint32_t kMaxDataBytes = 1 << 20;

private:
    enum Atom
    {
        kAware,
        kEnter,
        kPosition,
        kStatus,
        kLeave,
        kDrop,
        kFinished,
        kSelection,
        kTypeList,
        kActionCopy,
        kActionMove,
        kUriList,
        kDataProperty,
        kIncr,
        kAtomCount
    };

    void onEnter(const xcb_client_message_event_t* message);
    void onPosition(const xcb_client_message_event_t* message);
    void onLeave();
    void onDrop(const xcb_client_message_event_t* message);
    void requestData(xcb_timestamp_t time);
    /** The transfer is over: received holds the whole data when complete. */
    void finishTransfer(bool complete);
    /** Delivers the last position (and a waiting drop) once the data is known. */
    void deliverPending();
    void sendStatus(DragOperation operation);
    void sendFinished(bool accepted, DragOperation operation);
    void sendToSource(xcb_atom_t type, const uint32_t (&data)[5]);
    xcb_atom_t actionAtom(DragOperation operation) const;
    void reset();

    xcb_connection_t* connection;
    xcb_window_t window;
    CFrame* frame;
    RootToFrame rootToFrame;
    std::shared_ptr<bool> alive;
    xcb_atom_t atoms[kAtomCount] = {};

    xcb_window_t source = XCB_NONE;
    uint32_t sourceVersion = 0;
    bool offersUriList = false;
    bool dataRequested = false;
    bool dataArrived = false;
    /** An INCR transfer is under way; its pieces so far. */
    bool incremental = false;
    std::string received;
    bool positionPending = false;
    bool dropPending = false;
    bool entered = false;
    CPoint position;
    /** The frame's answer to the last position. */
    DragOperation operation = DragOperation::None;
    SharedPointer<CDropSource> data;
};

} // namespace scorchwire::gui::x11
