#pragma once

#include "viewkit/CColor.h"
#include "viewkit/CControl.h"
#include "viewkit/CFontDesc.h"

#include <cstdint>
#include <string>

namespace scorchwire {

/** One tab of a TabView: a rounded accent plate with a centred title, strong when selected
    (value 1) and faint otherwise. A left press selects it; a selected tab is locked against
    further presses until another tab is selected. */
class TabButton : public gui::CControl
{
public:
    TabButton(const gui::CRect& size, gui::IControlListener* listener, int32_t tag);

    void draw(gui::CDrawContext* context) override;
    gui::CMouseEventResult onMouseDown(gui::CPoint& where, const gui::CButtonState& buttons) override;
    gui::CMouseEventResult onMouseUp(gui::CPoint& where, const gui::CButtonState& buttons) override;
    void setValue(float newValue) override;

    /** A new tab with this one's rectangle, listener, tag, value and look (no parent). */
    TabButton* newCopy() const;

    void setTitle(const std::string& newTitle);
    const std::string& getTitle() const { return title; }
    void setFont(gui::CFontRef newFont);
    gui::CFontRef getFont() const { return font.get(); }
    void setFrameColour(const gui::CColor& colour) { frameColour = colour; }
    void setAccentColour(const gui::CColor& colour);
    const gui::CColor& getAccentColour() const { return accentColour; }
    void setTitleColour(const gui::CColor& colour);
    bool isLocked() const { return locked; }

private:
    gui::CColor fillColour{255, 255, 255, 0};
    gui::CColor frameColour;
    gui::CColor accentColour;
    gui::CColor titleColour;
    gui::CColor selectedTitleColour{255, 255, 255, 255};
    gui::SharedPointer<gui::CFontDesc> font;
    std::string title;
    bool locked = false;
};

} // namespace scorchwire
