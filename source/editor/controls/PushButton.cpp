/*
 * Draws a momentary button either from bitmaps or as a translucent box with a frame, with optional
 * centred text, and runs its click action on a left press. The press swaps the background to the
 * pressed bitmap and sets value 1; the release restores the normal bitmap and value 0. draw reads
 * the background in bitmap mode and value or pressed in box mode, so both modes show the press.
 */
#include "editor/controls/PushButton.h"

#include "editor/controls/ButtonState.h"
#include "viewkit/CDrawContext.h"

namespace scorchwire {

using namespace gui;

namespace {
constexpr uint8_t kBoxAlphaNormal = 64;
constexpr uint8_t kBoxAlphaPressed = 96;
constexpr uint8_t kFrameAlphaNormal = 112;
const CColor kFrameColourPressed(255, 255, 255, 255);
constexpr CCoord kFrameWidth = 2;
constexpr CCoord kFrameInset = 1;

CColor withAlpha(CColor colour, uint8_t alpha)
{
    colour.alpha = alpha;
    return colour;
}
} // namespace

PushButton::PushButton(const CRect& size, int32_t tag) : CView(size), font(kNormalFont), tag(tag) {}

void PushButton::draw(CDrawContext* context)
{
    // Bitmap mode needs a normal bitmap with a positive width; otherwise the box is drawn.
    if (normalBitmap && normalBitmap->getWidth() > 0)
    {
        if (getBackground())
            context->drawBitmap(getBackground(), getViewSize());
    }
    else
    {
        // Lit means a box at alpha 96 with a white frame; unlit means alpha 64 with the box colour
        // at alpha 112 as frame.
        const bool lit = value >= 0.5f || pressed;
        context->setFillColor(withAlpha(boxColour, lit ? kBoxAlphaPressed : kBoxAlphaNormal));
        context->drawRect(getViewSize(), kDrawFilled);
        CRect frame = getViewSize();
        // Inset by one pixel so that the two-pixel frame stays inside the view.
        frame.inset(kFrameInset, kFrameInset);
        context->setLineWidth(kFrameWidth);
        context->setFrameColor(lit ? kFrameColourPressed : withAlpha(boxColour, kFrameAlphaNormal));
        context->drawRect(frame, kDrawStroked);
    }
    if (!text.empty())
    {
        context->setDrawMode(kAntiAliasing);
        context->setFont(font.get());
        context->setFontColor(textColour);
        context->drawString(text, getViewSize(), kCenterText, true);
    }
    setDirty(false);
}

CMouseEventResult PushButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (isLeftButtonOnly(buttons))
    {
        setBackground(pressedBitmap.get());
        pressed = true;
        value = 1;
        invalid();
        // Any of Shift, Control or Alt still shows the press but skips the action.
        if ((buttons & (kShift | kControl | kAlt)) == 0 && clickAction)
            clickAction();
    }
    return kMouseEventHandled;
}

CMouseEventResult PushButton::onMouseUp(CPoint&, const CButtonState& buttons)
{
    // A press is cleared even when the release reports other buttons as well.
    if (isLeftButtonOnly(buttons) || pressed)
    {
        setBackground(normalBitmap.get());
        value = 0;
        invalid();
    }
    pressed = false;
    return kMouseEventHandled;
}

PushButton* PushButton::newCopy() const
{
    auto* copy = new PushButton(getViewSize(), tag);
    copy->normalBitmap = normalBitmap;
    copy->pressedBitmap = pressedBitmap;
    copy->setBackground(getBackground());
    copy->pressed = pressed;
    copy->text = text;
    copy->textColour = textColour;
    copy->font = font;
    copy->boxColour = boxColour;
    copy->clickAction = clickAction;
    copy->value = value;
    return copy;
}

void PushButton::setBitmap(CBitmap* bitmap)
{
    normalBitmap = bitmap;
    setBackground(bitmap);
}

void PushButton::setPressedBitmap(CBitmap* bitmap)
{
    pressedBitmap = bitmap;
}

void PushButton::setText(const std::string& newText)
{
    text = newText;
    invalid();
}

void PushButton::setTextColour(const CColor& colour)
{
    textColour = colour;
    invalid();
}

void PushButton::setFont(CFontRef newFont)
{
    // A null font is ignored and the previous one kept, but the view is still redrawn.
    if (newFont)
        font = newFont;
    invalid();
}

void PushButton::setBoxColour(const CColor& colour)
{
    boxColour = colour;
    invalid();
}

} // namespace scorchwire
