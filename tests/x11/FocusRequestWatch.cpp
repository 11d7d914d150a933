/*
 * Uses the X RECORD extension over two connections. control creates, disables and frees the
 * recording context and makes round trips. data carries the enable-context request, whose replies
 * stream back the recorded bytes. The constructor waits up to 2 s for the start-of-data reply
 * before setting watching. pump then drains the replies already queued, and read parses each one
 * into focusRequests and errors.
 */
#include "FocusRequestWatch.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <xcb/record.h>
#include <xcb/xcbext.h>

namespace scorchwire::x11test {

namespace {
// Core opcode of SetInputFocus; the recorded range covers only this request.
constexpr uint8_t kSetInputFocus = 42;
// What a recorded block holds (the extension's categories).
constexpr uint8_t kFromServer = 0;
constexpr uint8_t kFromClient = 1;
constexpr uint8_t kStartOfData = 4;
constexpr size_t kErrorBytes = 32;
constexpr int kStartTimeoutMs = 2000;
} // namespace

FocusRequestWatch::FocusRequestWatch(const std::string& display, xcb_window_t window)
{
    control = xcb_connect(display.c_str(), nullptr);
    // An enabled context ties up its connection with an open-ended stream of replies, so recording
    // needs a connection of its own.
    data = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(control) || xcb_connection_has_error(data))
        return;
    context = xcb_generate_id(control);
    xcb_record_range_t range;
    std::memset(&range, 0, sizeof range);
    range.core_requests.first = range.core_requests.last = kSetInputFocus;
    // The whole error range is recorded, so every error the server sends the watched client is
    // seen.
    range.errors.first = 0;
    range.errors.last = 255;
    // A resource ID as client spec selects whichever client owns that resource.
    const xcb_record_client_spec_t client = window;
    // Checked, so a failed creation returns with watching false instead of waiting for data that
    // will never come.
    auto created = xcb_record_create_context_checked(control, context, 0, 1, 1, &client, &range);
    if (xcb_generic_error_t* error = xcb_request_check(control, created))
    {
        std::free(error);
        return;
    }
    sequence = xcb_record_enable_context(data, context).sequence;
    xcb_flush(data);
    // Recording has begun once the start of data arrives.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (!watching && std::chrono::steady_clock::now() < deadline)
    {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(data, sequence, &reply, &error) && reply)
        {
            watching = reinterpret_cast<xcb_record_enable_context_reply_t*>(reply)->category == kStartOfData;
            read(static_cast<xcb_generic_reply_t*>(reply));
            std::free(reply);
        }
        else
        {
            std::free(error);
            usleep(2000);
        }
    }
}

FocusRequestWatch::~FocusRequestWatch()
{
    if (control && !xcb_connection_has_error(control) && context)
    {
        xcb_record_disable_context(control, context);
        xcb_record_free_context(control, context);
        xcb_flush(control);
    }
    xcb_disconnect(data);
    xcb_disconnect(control);
}

void FocusRequestWatch::pump()
{
    if (!watching)
        return;
    // A round trip on the control connection lets the server flush what it recorded.
    std::free(xcb_get_input_focus_reply(control, xcb_get_input_focus(control), nullptr));
    for (;;)
    {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(data, sequence, &reply, &error) || !reply)
        {
            std::free(error);
            return;
        }
        read(static_cast<xcb_generic_reply_t*>(reply));
        std::free(reply);
    }
}

void FocusRequestWatch::read(const xcb_generic_reply_t* generic)
{
    const auto* reply = reinterpret_cast<const xcb_record_enable_context_reply_t*>(generic);
    const uint8_t* bytes = xcb_record_enable_context_data(reply);
    const size_t length = static_cast<size_t>(xcb_record_enable_context_data_length(reply));
    if (reply->category == kFromClient)
    {
        // Requests: opcode, one byte, length in 4-byte units; only SetInputFocus is recorded.
        for (size_t at = 0; at + 4 <= length;)
        {
            uint16_t units = 0;
            std::memcpy(&units, bytes + at + 2, sizeof units);
            const size_t size = static_cast<size_t>(units) * 4;
            // A length of zero would never advance at, and a size past the end of the block means
            // a cut-off request; either one ends parsing.
            if (size < 4 || at + size > length)
                break;
            if (bytes[at] == kSetInputFocus && size >= 8)
            {
                xcb_window_t focus = XCB_NONE;
                // The focus window sits in bytes 4 to 7 of the request, right after the 4-byte
                // header.
                std::memcpy(&focus, bytes + at + 4, sizeof focus);
                focusRequests.push_back(focus);
            }
            at += size;
        }
    }
    else if (reply->category == kFromServer)
    {
        // Server data comes in fixed 32-byte units. A response type of 0 marks an error, and its
        // code and major opcode are kept.
        for (size_t at = 0; at + kErrorBytes <= length; at += kErrorBytes)
        {
            const auto* error = reinterpret_cast<const xcb_generic_error_t*>(bytes + at);
            if (error->response_type == 0)
                errors.push_back({error->error_code, error->major_code});
        }
    }
}

} // namespace scorchwire::x11test
