#pragma once

#include "viewkit/CColor.h"
#include "viewkit/CFontDesc.h"
#include "viewkit/CView.h"
#include "viewkit/IControlListener.h"

#include <string>

namespace scorchwire {

/** A one-line, left-aligned text display (the preset name). */
class TouchDisplay : public gui::CView
{
public:
    /** The listener is kept for the editor's wiring; the display never calls it. */
    TouchDisplay(const gui::CRect& size, gui::IControlListener* listener);

    void draw(gui::CDrawContext* context) override;

    /** A new display with this one's rectangle, listener, text and look (no parent). */
    TouchDisplay* newCopy() const;

    void setText(const std::string& newText);
    const std::string& getText() const { return text; }
    void setFont(gui::CFontRef newFont);
    gui::CFontRef getFont() const { return font.get(); }
    void setFontColour(const gui::CColor& colour);
    const gui::CColor& getFontColour() const { return fontColour; }
    void setTextHidden(bool hidden);
    bool isTextHidden() const { return textHidden; }
    gui::IControlListener* getListener() const { return listener; }

private:
    gui::IControlListener* listener;
    std::string text;
    gui::SharedPointer<gui::CFontDesc> font;
    gui::CColor fontColour{255, 255, 255, 255};
    bool textHidden = false;
};

} // namespace scorchwire
