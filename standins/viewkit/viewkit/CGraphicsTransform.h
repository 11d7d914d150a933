#pragma once

#include "viewkit/CRect.h"

#include <algorithm>
#include <cmath>

namespace scorchwire::gui {

/** An affine transform: x' = m11 x + m12 y + dx, y' = m21 x + m22 y + dy. */
struct CGraphicsTransform
{
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    CGraphicsTransform& translate(double x, double y)
    {
        dx += x;
        dy += y;
        return *this;
    }
    CGraphicsTransform& scale(double sx, double sy)
    {
        m11 *= sx; m12 *= sx; dx *= sx;
        m21 *= sy; m22 *= sy; dy *= sy;
        return *this;
    }
    /** This transform applied after other. */
    CGraphicsTransform operator*(const CGraphicsTransform& o) const
    {
        return {m11 * o.m11 + m12 * o.m21, m11 * o.m12 + m12 * o.m22,
                m21 * o.m11 + m22 * o.m21, m21 * o.m12 + m22 * o.m22,
                m11 * o.dx + m12 * o.dy + dx, m21 * o.dx + m22 * o.dy + dy};
    }
    CPoint transform(const CPoint& p) const { return {m11 * p.x + m12 * p.y + dx, m21 * p.x + m22 * p.y + dy}; }
    /** The bounding box of the transformed corners. */
    CRect transform(const CRect& r) const
    {
        const CPoint a = transform(r.getTopLeft()), b = transform(r.getBottomRight());
        const CPoint c = transform(CPoint(r.right, r.top)), d = transform(CPoint(r.left, r.bottom));
        return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
                std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
    }
    CGraphicsTransform inverse() const
    {
        const double det = m11 * m22 - m12 * m21;
        if (det == 0)
            return {};
        CGraphicsTransform r{m22 / det, -m12 / det, -m21 / det, m11 / det, 0, 0};
        r.dx = -(r.m11 * dx + r.m12 * dy);
        r.dy = -(r.m21 * dx + r.m22 * dy);
        return r;
    }
    /** The length scale along x (zoom). */
    double getScale() const { return m11 != 0 || m21 != 0 ? std::hypot(m11, m21) : 0; }
};

} // namespace scorchwire::gui
