/*
 * Draws one line of text, left-aligned in the view, or nothing while the text is hidden. Changing
 * the text or hiding it redraws at once; font and colour changes show at the next redraw.
 */
#include "editor/controls/TouchDisplay.h"

#include "viewkit/CDrawContext.h"

namespace scorchwire {

using namespace gui;

TouchDisplay::TouchDisplay(const CRect& size, IControlListener* listener)
: CView(size), listener(listener), font(kNormalFont)
{
}

void TouchDisplay::draw(CDrawContext* context)
{
    context->setFont(font.get());
    context->setFontColor(fontColour);
    if (!textHidden)
        context->drawString(text, getViewSize(), kLeftText, true);
    setDirty(false);
}

TouchDisplay* TouchDisplay::newCopy() const
{
    auto* copy = new TouchDisplay(getViewSize(), listener);
    copy->text = text;
    copy->font = font;
    copy->fontColour = fontColour;
    copy->textHidden = textHidden;
    return copy;
}

void TouchDisplay::setText(const std::string& newText)
{
    text = newText;
    invalid();
}

void TouchDisplay::setFont(CFontRef newFont)
{
    // A null font is ignored.
    if (newFont)
        font = newFont;
}

void TouchDisplay::setFontColour(const CColor& colour)
{
    fontColour = colour;
}

void TouchDisplay::setTextHidden(bool hidden)
{
    textHidden = hidden;
    invalid();
}

} // namespace scorchwire
