#pragma once

#include "viewkit/CColor.h"
#include "viewkit/CViewContainer.h"

namespace scorchwire {

/** A rounded box with a dark rim that holds other views (under menus and the preset name). */
class UnitContainer : public gui::CViewContainer
{
public:
    explicit UnitContainer(const gui::CRect& size);

    void drawRect(gui::CDrawContext* context, const gui::CRect& updateRect) override;

    /** A new, empty box with this one's rectangle and look (no parent, no children). */
    UnitContainer* newCopy() const;

    void setBoxColour(const gui::CColor& colour);
    const gui::CColor& getBoxColour() const { return boxColour; }
    void setCornerRadius(double radius);
    double getCornerRadius() const { return cornerRadius; }

private:
    gui::CColor boxColour{55, 55, 75, 255};
    double cornerRadius = 0;
};

} // namespace scorchwire
