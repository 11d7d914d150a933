#pragma once

#include "viewkit/vstgui.h"

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace scorchwire::test {

/** An offscreen image that a test draws into and reads back pixel by pixel. */
class Pixels
{
public:
    Pixels(int width, int height, const std::function<void(gui::CDrawContext*)>& draw, double scale = 1)
    : offscreen(gui::COffscreenContext::create(gui::CPoint(width, height), scale))
    {
        offscreen->beginDraw();
        draw(offscreen.get());
        offscreen->endDraw();
    }

    /** The image's context, for drawing that is not looked at. */
    gui::CDrawContext* context() const { return offscreen.get(); }

    int width() const { return cairo_image_surface_get_width(surface()); }
    int height() const { return cairo_image_surface_get_height(surface()); }

    /** Un-premultiplied colour; transparent pixels read as (0, 0, 0, 0). */
    gui::CColor pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width() || y >= height())
            return gui::CColor(0, 0, 0, 0);
        const auto* data = cairo_image_surface_get_data(surface());
        const int stride = cairo_image_surface_get_stride(surface());
        const uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        const uint8_t a = argb >> 24;
        auto channel = [&](int shift) {
            const int premultiplied = (argb >> shift) & 0xFF;
            return static_cast<uint8_t>(a == 0 ? 0 : (premultiplied * 255 + a / 2) / a);
        };
        return gui::CColor(channel(16), channel(8), channel(0), a);
    }
    /** Covered fraction of a pixel, 0 … 1, for shapes drawn over a transparent image. */
    double coverage(int x, int y) const { return pixel(x, y).alpha / 255.0; }

    double rowCoverage(int y, int fromX, int toX) const
    {
        double sum = 0;
        for (int x = fromX; x < toX; ++x)
            sum += coverage(x, y);
        return sum;
    }
    double columnCoverage(int x, int fromY, int toY) const
    {
        double sum = 0;
        for (int y = fromY; y < toY; ++y)
            sum += coverage(x, y);
        return sum;
    }

    struct Region
    {
        double area = 0;
        double centreX = 0;
        double centreY = 0;
        int minX = 0, minY = 0, maxX = -1, maxY = -1;
    };
    /** Area, centre of mass (pixel centres) and bounding box of the pixels within the box
        whose coverage passes the threshold. */
    Region region(int fromX, int fromY, int toX, int toY, double threshold = 0) const
    {
        Region r;
        r.minX = toX, r.minY = toY;
        for (int y = fromY; y < toY; ++y)
            for (int x = fromX; x < toX; ++x)
            {
                const double c = coverage(x, y);
                if (c <= threshold)
                    continue;
                r.area += c;
                r.centreX += c * (x + 0.5);
                r.centreY += c * (y + 0.5);
                r.minX = std::min(r.minX, x), r.maxX = std::max(r.maxX, x);
                r.minY = std::min(r.minY, y), r.maxY = std::max(r.maxY, y);
            }
        if (r.area > 0)
            r.centreX /= r.area, r.centreY /= r.area;
        return r;
    }

    bool operator==(const Pixels& other) const
    {
        if (width() != other.width() || height() != other.height())
            return false;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (pixel(x, y) != other.pixel(x, y))
                    return false;
        return true;
    }

private:
    cairo_surface_t* surface() const { return offscreen->getPlatformBitmap()->getSurface(); }

    gui::SharedPointer<gui::COffscreenContext> offscreen;
};

/** Draws one view on its own, in its parent's coordinates, over a transparent image. */
inline Pixels drawView(gui::CView& view, int width, int height)
{
    return Pixels(width, height, [&](gui::CDrawContext* context) { view.draw(context); });
}

/** Records what a control tells its listener. */
struct ListenerLog : gui::IControlListener
{
    void valueChanged(gui::CControl* control) override { values.push_back(control->getValue()); }
    void controlBeginEdit(gui::CControl*) override { ++begins; }
    void controlEndEdit(gui::CControl*) override { ++ends; }

    std::vector<float> values;
    int begins = 0;
    int ends = 0;
};

} // namespace scorchwire::test
