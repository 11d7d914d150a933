/*
 * Stores the label's text and paints it through drawBack and drawText, honouring the kNoDrawStyle
 * and kNoTextStyle bits.
 */
#include "viewkit/CTextLabel.h"

namespace scorchwire::gui {

CTextLabel::CTextLabel(const CRect& size, const std::string& text, CBitmap* background, int32_t style)
: CParamDisplay(size, background, style), text(text)
{
}

void CTextLabel::setText(const std::string& newText)
{
    // Equal text returns early, so no redraw is requested.
    if (text == newText)
        return;
    text = newText;
    invalid();
}

void CTextLabel::draw(CDrawContext* context)
{
    if (!(style & kNoDrawStyle))
    {
        drawBack(context);
        if (!(style & kNoTextStyle))
            drawText(context, text);
    }
    setDirty(false);
}

} // namespace scorchwire::gui
