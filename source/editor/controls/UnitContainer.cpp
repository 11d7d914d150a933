/*
 * Draws a rounded dark rim with a coloured box inside it, behind its child views. The box is inset
 * by 1.5 pixels with its own corner radius of 4, so the rim shows as a thin edge around it; the
 * rim's corners follow cornerRadius.
 */
#include "editor/controls/UnitContainer.h"

#include "viewkit/CDrawContext.h"
#include "viewkit/CGraphicsPath.h"

namespace scorchwire {

using namespace gui;

namespace {
const CColor kRimColour(25, 25, 25, 255);
constexpr CCoord kBoxInset = 1.5;
constexpr CCoord kBoxRadius = 4;

void fillRoundRect(CDrawContext* context, const CRect& rect, CCoord radius, const CColor& colour)
{
    // false makes the pointer adopt the created path's reference, releasing it on return.
    SharedPointer<CGraphicsPath> path(context->createRoundRectGraphicsPath(rect, radius), false);
    context->setFillColor(colour);
    context->drawGraphicsPath(path.get(), kPathFilled);
}
} // namespace

UnitContainer::UnitContainer(const CRect& size) : CViewContainer(size)
{
    setTransparency(true);
}

void UnitContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    context->setDrawMode(kAntiAliasing);
    fillRoundRect(context, getViewSize(), cornerRadius, kRimColour);
    CRect box = getViewSize();
    box.inset(kBoxInset, kBoxInset);
    fillRoundRect(context, box, kBoxRadius, boxColour);
    // Children are drawn after the rim and box, so they lie on top of them.
    CViewContainer::drawRect(context, updateRect);
}

UnitContainer* UnitContainer::newCopy() const
{
    auto* copy = new UnitContainer(getViewSize());
    copy->boxColour = boxColour;
    copy->cornerRadius = cornerRadius;
    return copy;
}

void UnitContainer::setBoxColour(const CColor& colour)
{
    boxColour = colour;
    invalid();
}

void UnitContainer::setCornerRadius(double radius)
{
    cornerRadius = radius;
    invalid();
}

} // namespace scorchwire
