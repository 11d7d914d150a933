/*
 * Draws a rounded plate with three rounded bars and runs its action when the left button alone
 * presses it. Unlike ArrowButton it keeps no pressed or hover state. Every mouse handler only
 * invalidates, so the drawing never changes with the pointer.
 */
#include "editor/controls/BurgerButton.h"

#include "editor/controls/ButtonState.h"
#include "viewkit/CDrawContext.h"
#include "viewkit/CGraphicsPath.h"

namespace scorchwire {

using namespace gui;

namespace {
// The plate colour has zero alpha, so the plate adds nothing visible over the background.
const CColor kPlateColour(255, 255, 255, 0);
const CColor kBarColour(105, 105, 105, 255);
constexpr CCoord kPlateRadius = 4;
constexpr CCoord kBarRadius = 3;
constexpr CCoord kBarInsetX = 2;
// The bars fill the 2nd, 4th and 6th of seven horizontal strips.
constexpr int kStrips = 7;
constexpr int kBarStrips[] = {1, 3, 5};

void fillRoundRect(CDrawContext* context, const CRect& rect, CCoord radius, const CColor& colour)
{
    SharedPointer<CGraphicsPath> path(context->createRoundRectGraphicsPath(rect, radius), false);
    context->setFillColor(colour);
    context->drawGraphicsPath(path.get(), kPathFilled);
}
} // namespace

BurgerButton::BurgerButton(const CRect& size, int32_t tag) : CView(size), tag(tag) {}

void BurgerButton::draw(CDrawContext* context)
{
    context->setDrawMode(kAntiAliasing);
    if (getBackground())
        context->drawBitmap(getBackground(), getViewSize());
    const CRect& r = getViewSize();
    fillRoundRect(context, r, kPlateRadius, kPlateColour);
    const CCoord height = r.getHeight();
    for (int strip : kBarStrips)
    {
        // Each bar spans one seventh of the height. With a height of 21, strip 3 runs from 9 to 12
        // below the top, so the three bars sit at 3 to 6, 9 to 12 and 15 to 18.
        const CRect bar(r.left + kBarInsetX, r.top + height * strip / kStrips, r.right - kBarInsetX,
                        r.top + height * (strip + 1) / kStrips);
        fillRoundRect(context, bar, kBarRadius, kBarColour);
    }
    setDirty(false);
}

CMouseEventResult BurgerButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (isLeftButtonOnly(buttons))
    {
        invalid();
        if (action)
            action();
    }
    return kMouseEventHandled;
}

CMouseEventResult BurgerButton::onMouseUp(CPoint&, const CButtonState&)
{
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult BurgerButton::onMouseEntered(CPoint&, const CButtonState&)
{
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult BurgerButton::onMouseExited(CPoint&, const CButtonState&)
{
    invalid();
    return kMouseEventHandled;
}

BurgerButton* BurgerButton::newCopy() const
{
    auto* copy = new BurgerButton(getViewSize(), tag);
    // Only the rectangle, tag and action are copied, since the button holds no other state.
    copy->action = action;
    return copy;
}

} // namespace scorchwire
