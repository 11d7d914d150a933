#pragma once

#include "editor/controls/EditorAction.h"
#include "viewkit/CColor.h"
#include "viewkit/CView.h"

#include <cstdint>

namespace scorchwire {

/** A small filled triangle pointing left, right or down that runs an editor action when the
    left button presses it. It shows a hover and a pressed colour (hover wins). */
class ArrowButton : public gui::CView
{
public:
    enum Direction : int32_t
    {
        kLeft = 0,
        kRight = 1,
        kDown = 2,
    };

    explicit ArrowButton(const gui::CRect& size, int32_t tag = 0);

    void draw(gui::CDrawContext* context) override;
    gui::CMouseEventResult onMouseDown(gui::CPoint& where, const gui::CButtonState& buttons) override;
    gui::CMouseEventResult onMouseUp(gui::CPoint& where, const gui::CButtonState& buttons) override;
    gui::CMouseEventResult onMouseEntered(gui::CPoint& where, const gui::CButtonState& buttons) override;
    gui::CMouseEventResult onMouseExited(gui::CPoint& where, const gui::CButtonState& buttons) override;

    /** A new button with this one's rectangle, tag, action, direction and state (no parent). */
    ArrowButton* newCopy() const;

    void setAction(EditorAction newAction) { action = std::move(newAction); }
    void setDirection(int32_t newDirection);
    int32_t getDirection() const { return direction; }
    int32_t getTag() const { return tag; }

private:
    int32_t tag;
    EditorAction action;
    gui::CColor normalColour{100, 100, 100, 255};
    gui::CColor pressedColour{176, 176, 176, 255};
    gui::CColor hoverColour{150, 150, 150, 255};
    bool pressed = false;
    bool hovered = false;
    int32_t direction = kLeft;
};

} // namespace scorchwire
