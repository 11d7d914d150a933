/*
 * Draws a filled triangle inside the view, inset by fixed margins, and runs the stored action when
 * the left button alone presses it. The mouse handlers only set the pressed and hovered flags and
 * invalidate. draw then picks the fill colour from those flags, with hover taking priority over
 * pressed.
 */
#include "editor/controls/ArrowButton.h"

#include "editor/controls/ButtonState.h"
#include "viewkit/CDrawContext.h"

#include <vector>

namespace scorchwire {

using namespace gui;

namespace {
constexpr CCoord kTriangleInsetX = 2;
constexpr CCoord kTriangleInsetY = 10;
} // namespace

ArrowButton::ArrowButton(const CRect& size, int32_t tag) : CView(size), tag(tag) {}

void ArrowButton::draw(CDrawContext* context)
{
    context->setDrawMode(kAntiAliasing);
    if (getBackground())
        context->drawBitmap(getBackground(), getViewSize());

    CRect r = getViewSize();
    // Example: a 20 by 30 view leaves a 16 by 10 box for the triangle, whose tip sits at the box's
    // middle.
    r.inset(kTriangleInsetX, kTriangleInsetY);
    const CPoint middle = r.getCenter();
    std::vector<CPoint> triangle;
    switch (direction)
    {
        case kRight: triangle = {{r.left, r.top}, {r.right, middle.y}, {r.left, r.bottom}}; break;
        case kDown: triangle = {{r.left, r.top}, {middle.x, r.bottom}, {r.right, r.top}}; break;
        // kLeft, and any value other than kRight or kDown, draws a left-pointing triangle.
        default: triangle = {{r.left, middle.y}, {r.right, r.top}, {r.right, r.bottom}}; break;
    }
    context->setFillColor(hovered ? hoverColour : pressed ? pressedColour : normalColour);
    context->drawPolygon(triangle, kDrawFilled);
    setDirty(false);
}

CMouseEventResult ArrowButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (isLeftButtonOnly(buttons))
    {
        pressed = true;
        invalid();
        // The action runs on press, not on release.
        if (action)
            action();
    }
    return kMouseEventHandled;
}

CMouseEventResult ArrowButton::onMouseUp(CPoint&, const CButtonState&)
{
    // Releasing any button clears the pressed look, even a button that did not set it.
    pressed = false;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult ArrowButton::onMouseEntered(CPoint&, const CButtonState&)
{
    hovered = true;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult ArrowButton::onMouseExited(CPoint&, const CButtonState&)
{
    hovered = false;
    invalid();
    return kMouseEventHandled;
}

ArrowButton* ArrowButton::newCopy() const
{
    auto* copy = new ArrowButton(getViewSize(), tag);
    copy->action = action;
    copy->normalColour = normalColour;
    copy->pressedColour = pressedColour;
    copy->hoverColour = hoverColour;
    copy->pressed = pressed;
    copy->hovered = hovered;
    copy->direction = direction;
    return copy;
}

void ArrowButton::setDirection(int32_t newDirection)
{
    direction = newDirection;
    invalid();
}

} // namespace scorchwire
