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
}

X11TestHost::X11TestHost(const std::string& display, int width, int height)
{
    connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    root = screen->root;
    window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(connection, window);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

X11TestHost::~X11TestHost()
{
    if (connection)
        xcb_disconnect(connection);
}

tresult X11TestHost::attach(IPlugView* view)
{
    view->setFrame(this);
    ViewRect size;
    view->getSize(&size);
    const uint32_t wh[] = {static_cast<uint32_t>(size.getWidth()), static_cast<uint32_t>(size.getHeight())};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, wh);
    xcb_flush(connection);
    return view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(window)), kPlatformTypeX11EmbedWindowID);
}

tresult X11TestHost::detach(IPlugView* view)
{
    const tresult result = view->removed();
    view->setFrame(nullptr);
    return result;
}

void X11TestHost::destroyWindow()
{
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
}

tresult PLUGIN_API X11TestHost::resizeView(IPlugView* view, ViewRect* newSize)
{
    ++resizeRequests;
    if (!view || !newSize)
        return kInvalidArgument;
    const uint32_t wh[] = {static_cast<uint32_t>(newSize->getWidth()), static_cast<uint32_t>(newSize->getHeight())};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, wh);
    xcb_flush(connection);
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
        return runLoop.queryInterface(iid, obj);
    *obj = nullptr;
    return kNoInterface;
}

void X11TestHost::drainEvents()
{
    if (!connection)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        std::free(event);
}

void X11TestHost::run(uint32_t ms)
{
    if (connection)
        xcb_flush(connection);
    runLoop.runFor(ms);
    drainEvents();
}

bool X11TestHost::runUntil(const std::function<bool()>& done, uint32_t timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        run(5);
    }
    return true;
}

std::vector<xcb_window_t> X11TestHost::childrenOf(xcb_window_t parent) const
{
    std::vector<xcb_window_t> result;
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
    auto cookie = xcb_get_property(connection, 0, w, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr))
    {
        if (reply->format == 32)
        {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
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
    int16_t rootX = static_cast<int16_t>(x), rootY = static_cast<int16_t>(y);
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
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_keycode_t result = 0;
    auto cookie = xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count));
    if (xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(connection, cookie, nullptr))
    {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int k = 0; k < count && !result; ++k)
            if (syms[k * reply->keysyms_per_keycode] == keysym)
                result = static_cast<xcb_keycode_t>(setup->min_keycode + k);
        std::free(reply);
    }
    return result;
}

void X11TestHost::typeKey(uint32_t keysym, bool shift)
{
    const xcb_keycode_t shiftKey = keycodeOf(kShiftKeysym);
    const xcb_keycode_t key = keycodeOf(keysym);
    if (shift)
        fake(XCB_KEY_PRESS, shiftKey);
    fake(XCB_KEY_PRESS, key);
    fake(XCB_KEY_RELEASE, key);
    if (shift)
        fake(XCB_KEY_RELEASE, shiftKey);
}

cairo_surface_t* X11TestHost::capture(xcb_window_t w) const
{
    const auto [width, height] = sizeOf(w);
    if (width == 0)
        return nullptr;
    auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, static_cast<uint16_t>(width),
                                static_cast<uint16_t>(height), ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
    if (!reply)
        return nullptr;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    const int stride = cairo_image_surface_get_stride(image);
    const auto* source = xcb_get_image_data(reply);
    const int sourceStride = xcb_get_image_data_length(reply) / height;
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
    auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, w, static_cast<int16_t>(x),
                                static_cast<int16_t>(y), 1, 1, ~0u);
    if (xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr))
    {
        if (xcb_get_image_data_length(reply) >= 4)
            std::memcpy(&pixel, xcb_get_image_data(reply), 4);
        std::free(reply);
    }
    return pixel & 0xFFFFFF;
}

bool X11TestHost::saveScreenshot(const std::string& pngPath) const
{
    cairo_surface_t* image = capture(root);
    if (!image)
        return false;
    const bool ok = cairo_surface_write_to_png(image, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return ok;
}

int X11TestHost::clientCount() const
{
    int count = -1;
    if (xcb_res_query_clients_reply_t* reply = xcb_res_query_clients_reply(connection, xcb_res_query_clients(connection), nullptr))
    {
        count = static_cast<int>(reply->num_clients);
        std::free(reply);
    }
    return count;
}

} // namespace scorchwire::x11test
