#pragma once

#include "editor/controls/EditorAction.h"
#include "viewkit/CView.h"

#include <cstdint>

namespace scorchwire {

/** Three grey bars (a "burger" menu icon) that run an editor action when the left button
    presses them. Pressing and hovering redraw it but change nothing that is seen. */
class BurgerButton : public gui::CView
{
public:
    explicit BurgerButton(const gui::CRect& size, int32_t tag = 0);

    void draw(gui::CDrawContext* context) override;
    gui::CMouseEventResult onMouseDown(gui::CPoint& where, const gui::CButtonState& buttons) override;
    gui::CMouseEventResult onMouseUp(gui::CPoint& where, const gui::CButtonState& buttons) override;
    gui::CMouseEventResult onMouseEntered(gui::CPoint& where, const gui::CButtonState& buttons) override;
    gui::CMouseEventResult onMouseExited(gui::CPoint& where, const gui::CButtonState& buttons) override;

    /** A new button with this one's rectangle, tag and action (no parent). */
    BurgerButton* newCopy() const;

    void setAction(EditorAction newAction) { action = std::move(newAction); }
    int32_t getTag() const { return tag; }

private:
    int32_t tag;
    EditorAction action;
};

} // namespace scorchwire
