#pragma once

#include <cstddef>
#include <string>
#include <xcb/xcb.h>

namespace scorchwire::x11test {

/** The dragging side of XDND, as a file manager in another client: it offers a text/uri-list,
    finds the window under a root point that takes XDND (the deepest one with XdndAware), sends
    enter/position/drop, answers the selection request and records the target's answers. Data
    larger than a piece goes as an INCR transfer, one piece per deletion of the property. */
class XdndSource
{
public:
    /** Without a piece size everything goes at once. */
    XdndSource(const std::string& display, std::string uriList, size_t pieceBytes = 0);
    ~XdndSource();

    /** Enters the window under (rootX, rootY) and sends a position; false when none takes XDND. */
    bool begin(int rootX, int rootY);
    void move(int rootX, int rootY);
    void drop();
    void leave();
    /** Handles what arrived: status, finished, selection requests. */
    void pump();

    xcb_window_t target = XCB_NONE;
    int statusCount = 0;
    bool accepted = false;
    bool finished = false;
    bool finishedAccepted = false;
    xcb_atom_t finishedAction = XCB_NONE;
    int selectionRequests = 0;
    /** Pieces sent in INCR transfers, the closing empty one included. */
    int piecesSent = 0;
    xcb_atom_t actionCopy = XCB_NONE;

private:
    xcb_atom_t atom(const char* name) const;
    void send(xcb_atom_t type, uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4);
    void answerSelectionRequest(const xcb_selection_request_event_t* request);
    /** The requestor deleted the property: the next piece, or the closing empty one. */
    void sendNextPiece();

    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_window_t root = XCB_NONE;
    std::string data;
    size_t pieceBytes;
    // The INCR transfer under way.
    xcb_window_t incrRequestor = XCB_NONE;
    xcb_atom_t incrProperty = XCB_NONE;
    xcb_atom_t incrType = XCB_NONE;
    size_t incrOffset = 0;
};

} // namespace scorchwire::x11test
