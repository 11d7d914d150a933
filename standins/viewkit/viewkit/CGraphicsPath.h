#pragma once

#include "viewkit/CBaseObject.h"
#include "viewkit/CRect.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace scorchwire::gui {

/** A recorded outline: sub-paths of lines, arcs, ellipses and rectangles. Create one with
    CDrawContext::createGraphicsPath and draw it with CDrawContext::drawGraphicsPath. */
class CGraphicsPath : public CBaseObject
{
public:
    CGraphicsPath() = default;

    void beginSubpath(const CPoint& start);
    void addLine(const CPoint& to);
    /** Angles in degrees, 0 to the right, growing clockwise on screen. */
    void addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise);
    void addEllipse(const CRect& rect);
    void addRect(const CRect& rect);
    void addRoundRect(const CRect& rect, CCoord radius);
    void closeSubpath();

    bool isEmpty() const { return elements.empty(); }
    CRect getBoundingBox() const;

    /** Emits the path into a cairo context (as a new path). */
    void replay(cairo_t* cr) const;

private:
    enum class Kind { Begin, Line, Arc, Ellipse, Rect, RoundRect, Close };
    struct Element
    {
        Kind kind;
        CRect rect;
        double a = 0;
        double b = 0;
        bool clockwise = true;
    };
    std::vector<Element> elements;
};

} // namespace scorchwire::gui
