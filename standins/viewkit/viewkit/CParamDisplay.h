/*
 * Declares the base display control that CTextLabel and CTextEdit build on. It holds a font, three
 * colours, horizontal alignment, text inset, corner radius, frame width, antialiasing and style
 * bits. Subclass draw methods paint through the protected drawBack and drawText. Every setting
 * except style is private, so subclasses read them through the getters, while style is protected
 * and its bits are tested directly.
 */
#pragma once

#include "viewkit/CColor.h"
#include "viewkit/CControl.h"
#include "viewkit/CDrawContext.h"
#include "viewkit/CFontDesc.h"

#include <string>

namespace scorchwire::gui {

/** A control that shows text in a font on an optional background and frame; the base of
    labels, menus and text fields. */
class CParamDisplay : public CControl
{
public:
    // Bit flags OR-ed into style, each a distinct bit, so they combine freely; CTextLabel::draw
    // skips all painting for kNoDrawStyle and only the text for kNoTextStyle.
    enum Style : int32_t
    {
        kShadowText = 1 << 0,
        k3DIn = 1 << 1,
        k3DOut = 1 << 2,
        kNoTextStyle = 1 << 3,
        kNoDrawStyle = 1 << 4,
        kRoundRectStyle = 1 << 5,
        kNoFrame = 1 << 6,
    };

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);

    virtual void setFont(CFontRef font);
    // Returns the raw pointer held by the SharedPointer field.
    CFontRef getFont() const { return font.get(); }
    virtual void setFontColor(CColor color);
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(CColor color);
    CColor getBackColor() const { return backColor; }
    virtual void setFrameColor(CColor color);
    CColor getFrameColor() const { return frameColor; }
    virtual void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiAlign; }
    virtual void setTextInset(const CPoint& inset);
    CPoint getTextInset() const { return textInset; }
    virtual void setRoundRectRadius(CCoord radius);
    CCoord getRoundRectRadius() const { return roundRectRadius; }
    virtual void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth; }
    virtual void setAntialias(bool state) { antialias = state; }
    bool getAntialias() const { return antialias; }
    virtual void setStyle(int32_t newStyle);
    int32_t getStyle() const { return style; }

    void draw(CDrawContext* context) override;

protected:
    /** Background (bitmap, else colour unless transparent) and frame. */
    virtual void drawBack(CDrawContext* context);
    /** The text inside the view, inset and aligned. */
    virtual void drawText(CDrawContext* context, const std::string& text);

    // Protected, unlike the other settings, so subclass draw code can test its bits without a
    // getter.
    int32_t style;

private:
    SharedPointer<CFontDesc> font;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CHoriTxtAlign horiAlign = kCenterText;
    CPoint textInset;
    CCoord roundRectRadius = 6;
    CCoord frameWidth = 1;
    // Defaults give white centred text on black with a one-unit black frame, corner radius 6 and
    // antialiasing on.
    bool antialias = true;
};

} // namespace scorchwire::gui
