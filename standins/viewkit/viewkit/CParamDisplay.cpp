/*
 * Draws a control's value as a background plus formatted text. Each style, color, font and
 * geometry setter stores its value and calls invalid so the next draw uses it; draw calls drawBack
 * and then drawText, both of which subclasses also call.
 */
#include "viewkit/CParamDisplay.h"

#include <cstdio>

namespace scorchwire::gui {

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
: CControl(size, nullptr, 0, background), style(style), font(kNormalFont)
{
}

void CParamDisplay::setFont(CFontRef newFont)
{
    // A null font is ignored, yet the view is still invalidated.
    if (newFont)
        font = newFont;
    invalid();
}

void CParamDisplay::setFontColor(CColor color)
{
    fontColor = color;
    invalid();
}

void CParamDisplay::setBackColor(CColor color)
{
    backColor = color;
    invalid();
}

void CParamDisplay::setFrameColor(CColor color)
{
    frameColor = color;
    invalid();
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align)
{
    horiAlign = align;
    invalid();
}

void CParamDisplay::setTextInset(const CPoint& inset)
{
    textInset = inset;
    invalid();
}

void CParamDisplay::setRoundRectRadius(CCoord radius)
{
    roundRectRadius = radius;
    invalid();
}

void CParamDisplay::setFrameWidth(CCoord width)
{
    frameWidth = width;
    invalid();
}

void CParamDisplay::setStyle(int32_t newStyle)
{
    style = newStyle;
    invalid();
}

void CParamDisplay::draw(CDrawContext* context)
{
    if (style & kNoDrawStyle)
    {
        setDirty(false);
        return;
    }
    drawBack(context);
    if (!(style & kNoTextStyle))
    {
        char text[32];
        // The value is shown with two decimals, e.g. 0.5 as 0.50; the 32-byte buffer truncates
        // longer output.
        std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
        drawText(context, text);
    }
    setDirty(false);
}

void CParamDisplay::drawBack(CDrawContext* context)
{
    // A background bitmap replaces the colored fill and frame entirely.
    if (getBackground())
    {
        context->drawBitmap(getBackground(), viewSize);
        return;
    }
    if (getTransparency())
        return;
    context->setDrawMode(kAntiAliasing);
    // The frame line is drawn only when no 3D or no-frame style is set and the width is positive.
    const bool drawFrame = !(style & (k3DIn | k3DOut | kNoFrame)) && frameWidth > 0;
    context->setFillColor(backColor);
    context->setFrameColor(frameColor);
    context->setLineWidth(frameWidth);
    if (style & kRoundRectStyle)
    {
        CRect r = viewSize;
        // The rectangle is inset by half the line width so the stroke, centered on the path, stays
        // inside viewSize; e.g. width 2 insets 1 on each side.
        if (drawFrame)
            r.inset(frameWidth / 2, frameWidth / 2);
        SharedPointer<CGraphicsPath> path(context->createRoundRectGraphicsPath(r, roundRectRadius), false);
        context->drawGraphicsPath(path.get(), kPathFilled);
        if (drawFrame)
            context->drawGraphicsPath(path.get(), kPathStroked);
    }
    else
        context->drawRect(viewSize, drawFrame ? kDrawFilledAndStroked : kDrawFilled);
    context->setDrawMode(kAliasing);
}

void CParamDisplay::drawText(CDrawContext* context, const std::string& text)
{
    if (text.empty())
        return;
    CRect r = viewSize;
    r.inset(textInset);
    context->setFont(font.get());
    // The shadow is drawn first, one pixel right and down in black, so the main text lies on top
    // of it.
    if (style & kShadowText)
    {
        CRect shadow = r;
        shadow.offset(1, 1);
        context->setFontColor(kBlackCColor);
        context->drawString(text, shadow, horiAlign, antialias);
    }
    context->setFontColor(fontColor);
    context->drawString(text, r, horiAlign, antialias);
}

} // namespace scorchwire::gui
