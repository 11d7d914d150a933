/*
 * Test helpers for drawing offscreen and reading pixels back through cairo. drawImage wraps a draw
 * callback in beginDraw and endDraw on a new offscreen context, and renderFrame uses it to render
 * a whole frame at the frame's size. makeFrame opens a frame with a null parent, and ProbeView
 * paints one colour while counting its draws and mouse events for tests to check.
 */
#pragma once

#include "viewkit/vstgui.h"

#include <cairo.h>

#include <functional>
#include <string>

namespace scorchwire::gui::test {

/** An offscreen image drawn by a test, read back pixel by pixel. */
struct Image
{
    SharedPointer<COffscreenContext> context;

    cairo_surface_t* surface() const { return context->getPlatformBitmap()->getSurface(); }
    int width() const { return cairo_image_surface_get_width(surface()); }
    int height() const { return cairo_image_surface_get_height(surface()); }

    /** Un-premultiplied colour of a pixel. */
    CColor pixel(int x, int y) const
    {
        // Flushes first so drawing still pending on the surface reaches the pixel data before it
        // is read.
        cairo_surface_flush(surface());
        const auto* data = cairo_image_surface_get_data(surface());
        const int stride = cairo_image_surface_get_stride(surface());
        // Each pixel is one 32-bit premultiplied ARGB word, x * 4 bytes into its row.
        const uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        const uint8_t a = argb >> 24;
        auto channel = [&](int shift) {
            const int premultiplied = (argb >> shift) & 0xFF;
            // Undoes the premultiplication with rounding: a stored 64 at alpha 128 gives (64 * 255
            // + 64) / 128 = 128. A fully transparent pixel reports 0 for every channel instead of
            // dividing by zero.
            return static_cast<uint8_t>(a == 0 ? 0 : (premultiplied * 255 + a / 2) / a);
        };
        return CColor(channel(16), channel(8), channel(0), a);
    }
    bool painted(int x, int y) const { return pixel(x, y).alpha > 0; }
};

inline Image drawImage(int width, int height, const std::function<void(CDrawContext*)>& draw, double scale = 1)
{
    Image image{COffscreenContext::create(CPoint(width, height), scale)};
    image.context->beginDraw();
    draw(image.context.get());
    image.context->endDraw();
    return image;
}

/** Renders a whole frame at its zoom. */
inline Image renderFrame(CFrame* frame)
{
    return drawImage(static_cast<int>(frame->getWidth()), static_cast<int>(frame->getHeight()),
                     [&](CDrawContext* context) { frame->render(context); });
}

/** Creates a frame that the test owns (close() releases it). */
inline CFrame* makeFrame(CCoord width, CCoord height, VSTGUIEditorInterface* editor = nullptr)
{
    auto* frame = new CFrame(CRect(0, 0, width, height), editor);
    frame->open(nullptr);
    return frame;
}

/** A view that fills itself with one colour and counts its draws and mouse events. */
class ProbeView : public CView
{
public:
    ProbeView(const CRect& size, CColor color = kRedCColor) : CView(size), color(color) {}

    void draw(CDrawContext* context) override
    {
        ++draws;
        context->setFillColor(color);
        context->drawRect(viewSize, kDrawFilled);
        // Clears the dirty flag after painting so the view is not left marked for another draw.
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        ++downs;
        lastPoint = where;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        ++moves;
        lastPoint = where;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        ++ups;
        lastPoint = where;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseEntered(CPoint&, const CButtonState&) override
    {
        ++enters;
        // The log keeps the order of enters (+) and exits (-), so a test can tell "+-+" apart from
        // the bare counts.
        log += "+";
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override
    {
        ++exits;
        log += "-";
        return kMouseEventHandled;
    }

    CColor color;
    int draws = 0, downs = 0, moves = 0, ups = 0, enters = 0, exits = 0;
    CPoint lastPoint;
    std::string log;
};

} // namespace scorchwire::gui::test
