/*
 * Plain geometry value types in CCoord (double) units: CPoint serves as a point, an offset or a
 * width/height pair, and CRect stores four edges rather than an origin and a size. Mutating
 * methods return *this so they chain, as in r.offset(dx, dy).bound(other). Nothing keeps right >=
 * left or bottom >= top; a rectangle with inverted or equal edges is simply empty.
 */
#pragma once

#include <algorithm>

namespace scorchwire::gui {

using CCoord = double;

struct CPoint
{
    CCoord x = 0;
    CCoord y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord x, CCoord y) : x(x), y(y) {}

    CPoint& offset(CCoord dx, CCoord dy) { x += dx; y += dy; return *this; }
    CPoint& offset(const CPoint& p) { return offset(p.x, p.y); }
    constexpr CPoint operator+(const CPoint& p) const { return {x + p.x, y + p.y}; }
    constexpr CPoint operator-(const CPoint& p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint operator*(CCoord f) const { return {x * f, y * f}; }
    constexpr bool operator==(const CPoint& p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(const CPoint& p) const { return !(*this == p); }
};

/** A rectangle with VSTGUI's semantics: left and top are inside, right and bottom are not. */
struct CRect
{
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    // The second point is a size, not a corner: origin (10,20) with size (30,40) gives left 10,
    // top 20, right 40, bottom 60.
    constexpr CRect(const CPoint& origin, const CPoint& size)
    : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}

    constexpr CCoord getWidth() const { return right - left; }
    constexpr CCoord getHeight() const { return bottom - top; }
    CRect& setWidth(CCoord w) { right = left + w; return *this; }
    CRect& setHeight(CCoord h) { bottom = top + h; return *this; }
    constexpr CPoint getTopLeft() const { return {left, top}; }
    constexpr CPoint getBottomRight() const { return {right, bottom}; }
    constexpr CPoint getSize() const { return {getWidth(), getHeight()}; }
    constexpr CPoint getCenter() const { return {left + getWidth() / 2, top + getHeight() / 2}; }
    CRect& setSize(const CPoint& size) { right = left + size.x; bottom = top + size.y; return *this; }

    CRect& offset(CCoord dx, CCoord dy) { left += dx; right += dx; top += dy; bottom += dy; return *this; }
    CRect& offset(const CPoint& p) { return offset(p.x, p.y); }
    // Keeps the size: moving (10,20,40,60) to (0,5) offsets by (-10,-15), giving (0,5,30,45).
    CRect& moveTo(const CPoint& p) { return offset(p.x - left, p.y - top); }
    // Same size with its top-left at (0,0), which turns a rectangle in parent coordinates into the
    // view's own local one.
    CRect& originize() { return offset(-left, -top); }
    // Positive values shrink every side, so the width drops by 2*dx; an inset larger than half the
    // width inverts the edges and leaves the rectangle empty.
    CRect& inset(CCoord dx, CCoord dy) { left += dx; right -= dx; top += dy; bottom -= dy; return *this; }
    CRect& inset(const CPoint& p) { return inset(p.x, p.y); }
    CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }

    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool pointInside(const CPoint& p) const
    {
        // Half-open: in (0,0,10,10) the point x = 10 is outside.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool rectOverlap(const CRect& r) const
    {
        // Strict comparisons, so rectangles that only share an edge do not overlap.
        return r.right > left && r.left < right && r.bottom > top && r.top < bottom;
    }
    /** Intersection; an empty result keeps its position with zero size. */
    CRect& bound(const CRect& r)
    {
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        // Clamping to the new left keeps the edges from inverting: bounding (0,0,10,10) by
        // (20,0,30,10) gives left 20 and right max(20, min(10,30)) = 20, a zero-width rectangle at
        // x 20.
        right = std::max(left, std::min(right, r.right));
        bottom = std::max(top, std::min(bottom, r.bottom));
        return *this;
    }
    CRect& unite(const CRect& r)
    {
        // Empty rectangles are ignored, and an empty receiver takes r whole, so an empty
        // rectangle's stale position never stretches the union.
        if (r.isEmpty())
            return *this;
        if (isEmpty())
            return *this = r;
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
        return *this;
    }
    constexpr bool operator==(const CRect& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    constexpr bool operator!=(const CRect& r) const { return !(*this == r); }
};

} // namespace scorchwire::gui
