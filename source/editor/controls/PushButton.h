#pragma once

#include "editor/controls/EditorAction.h"
#include "viewkit/CBitmap.h"
#include "viewkit/CColor.h"
#include "viewkit/CFontDesc.h"
#include "viewkit/CView.h"

#include <cstdint>
#include <string>

namespace scorchwire {

/** A momentary button, drawn as a bitmap (normal and pressed) or as a framed box with a
    text. Its action runs on the left-button press, unless Shift, Control or Alt is held. */
class PushButton : public gui::CView
{
public:
    PushButton(const gui::CRect& size, int32_t tag);

    void draw(gui::CDrawContext* context) override;
    gui::CMouseEventResult onMouseDown(gui::CPoint& where, const gui::CButtonState& buttons) override;
    gui::CMouseEventResult onMouseUp(gui::CPoint& where, const gui::CButtonState& buttons) override;

    /** A new button with this one's rectangle, tag, bitmaps, text, look and action (no parent). */
    PushButton* newCopy() const;

    /** Keeps the bitmap as the normal picture and shows it. */
    void setBitmap(gui::CBitmap* bitmap);
    /** Keeps the bitmap as the picture shown while pressed. */
    void setPressedBitmap(gui::CBitmap* bitmap);
    void setText(const std::string& newText);
    const std::string& getText() const { return text; }
    void setTextColour(const gui::CColor& colour);
    void setFont(gui::CFontRef newFont);
    void setBoxColour(const gui::CColor& colour);
    void setClickAction(EditorAction action) { clickAction = std::move(action); }

    bool isPressed() const { return pressed; }
    float getValue() const { return value; }
    int32_t getTag() const { return tag; }

private:
    gui::SharedPointer<gui::CBitmap> normalBitmap;
    gui::SharedPointer<gui::CBitmap> pressedBitmap;
    bool pressed = false;
    std::string text;
    gui::CColor textColour{0, 80, 0, 255};
    gui::SharedPointer<gui::CFontDesc> font;
    gui::CColor boxColour{92, 172, 245, 255};
    EditorAction clickAction;
    float value = 0;
    int32_t tag;
};

} // namespace scorchwire
