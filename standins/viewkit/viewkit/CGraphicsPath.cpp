/*
 * Records path elements in a list and plays them back into a cairo context. Each add call appends
 * one element: a kind, a rectangle (a point is kept as the top-left of an empty rectangle) and up
 * to two numbers. replay emits the elements in order as a fresh cairo path, so one path can be
 * drawn many times; getBoundingBox reads the same rectangles.
 */
#include "viewkit/CGraphicsPath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace scorchwire::gui {

namespace {
constexpr double kRadiansPerDegree = M_PI / 180.0;

// Turns a unit-circle arc into the ellipse inscribed in r by translating to its center and scaling
// by the half sizes; save and restore drop that transform afterward. A zero or negative size adds
// nothing.
void ellipticArc(cairo_t* cr, const CRect& r, double start, double end, bool clockwise)
{
    const double w = r.getWidth() / 2, h = r.getHeight() / 2;
    if (w <= 0 || h <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, r.left + w, r.top + h);
    cairo_scale(cr, w, h);
    // cairo_arc sweeps toward growing angles, which is clockwise on screen because y grows
    // downward; e.g. 0 to 90 draws the lower-right quarter.
    if (clockwise)
        cairo_arc(cr, 0, 0, 1, start * kRadiansPerDegree, end * kRadiansPerDegree);
    else
        cairo_arc_negative(cr, 0, 0, 1, start * kRadiansPerDegree, end * kRadiansPerDegree);
    cairo_restore(cr);
}
} // namespace

void CGraphicsPath::beginSubpath(const CPoint& start)
{
    elements.push_back({Kind::Begin, CRect(start, {})});
}

void CGraphicsPath::addLine(const CPoint& to)
{
    elements.push_back({Kind::Line, CRect(to, {})});
}

void CGraphicsPath::addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise)
{
    elements.push_back({Kind::Arc, rect, startAngle, endAngle, clockwise});
}

void CGraphicsPath::addEllipse(const CRect& rect)
{
    elements.push_back({Kind::Ellipse, rect});
}

void CGraphicsPath::addRect(const CRect& rect)
{
    elements.push_back({Kind::Rect, rect});
}

void CGraphicsPath::addRoundRect(const CRect& rect, CCoord radius)
{
    elements.push_back({Kind::RoundRect, rect, radius});
}

void CGraphicsPath::closeSubpath()
{
    elements.push_back({Kind::Close, {}});
}

CRect CGraphicsPath::getBoundingBox() const
{
    CRect box;
    // An empty path, or one made only of Close elements, returns a default CRect.
    bool first = true;
    for (const auto& e : elements)
    {
        if (e.kind == Kind::Close)
            continue;
        // Arcs count with their whole ellipse rectangle, so the box can be larger than the drawn
        // outline.
        CRect r = e.rect;
        if (first)
            box = r, first = false;
        else
        {
            box.left = std::min(box.left, r.left);
            box.top = std::min(box.top, r.top);
            box.right = std::max(box.right, r.right);
            box.bottom = std::max(box.bottom, r.bottom);
        }
    }
    return box;
}

void CGraphicsPath::replay(cairo_t* cr) const
{
    cairo_new_path(cr);
    for (const auto& e : elements)
    {
        switch (e.kind)
        {
            case Kind::Begin: cairo_move_to(cr, e.rect.left, e.rect.top); break;
            case Kind::Line: cairo_line_to(cr, e.rect.left, e.rect.top); break;
            case Kind::Arc: ellipticArc(cr, e.rect, e.a, e.b, e.clockwise); break;
            case Kind::Ellipse:
                cairo_new_sub_path(cr);
                ellipticArc(cr, e.rect, 0, 360, true);
                cairo_close_path(cr);
                break;
            case Kind::Rect:
                cairo_rectangle(cr, e.rect.left, e.rect.top, e.rect.getWidth(), e.rect.getHeight());
                break;
            case Kind::RoundRect:
            {
                const CRect& r = e.rect;
                // The radius is clamped so the corner arcs never overlap: a 40×20 rectangle with
                // radius 15 uses 10, which gives round ends.
                const double radius = std::clamp(e.a, 0.0, std::min(r.getWidth(), r.getHeight()) / 2);
                cairo_new_sub_path(cr);
                // cairo_arc joins each corner arc to the end of the previous one with a straight
                // line, and those lines form the sides.
                cairo_arc(cr, r.right - radius, r.top + radius, radius, -M_PI / 2, 0);
                cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0, M_PI / 2);
                cairo_arc(cr, r.left + radius, r.bottom - radius, radius, M_PI / 2, M_PI);
                cairo_arc(cr, r.left + radius, r.top + radius, radius, M_PI, 1.5 * M_PI);
                cairo_close_path(cr);
                break;
            }
            case Kind::Close: cairo_close_path(cr); break;
        }
    }
}

} // namespace scorchwire::gui
