#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace scorchwire::x11test {

/** Watches one client of the display through the RECORD extension, from outside as a protocol
    monitor would: the focus requests (SetInputFocus) that it makes and the protocol errors that
    the server sends it. */
class FocusRequestWatch
{
public:
    /** Watches the client that owns window (any resource of the client names it). */
    FocusRequestWatch(const std::string& display, xcb_window_t window);
    ~FocusRequestWatch();
    FocusRequestWatch(const FocusRequestWatch&) = delete;
    FocusRequestWatch& operator=(const FocusRequestWatch&) = delete;

    bool isWatching() const { return watching; }
    /** Reads what was recorded so far, without waiting. */
    void pump();

    struct Error
    {
        uint8_t code;
        uint8_t majorOpcode;
    };
    /** The window of each SetInputFocus request, in order. */
    std::vector<xcb_window_t> focusRequests;
    std::vector<Error> errors;

private:
    void read(const xcb_generic_reply_t* reply);

    xcb_connection_t* control = nullptr;
    xcb_connection_t* data = nullptr;
    uint32_t context = 0;
    unsigned int sequence = 0;
    bool watching = false;
};

} // namespace scorchwire::x11test
