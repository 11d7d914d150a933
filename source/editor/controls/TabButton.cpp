/*
 * Draws one tab and reports a left press to its listener by setting value 1. The listener, a
 * TabView, then selects the tab and calls setValue on every tab, which sets locked from the new
 * value; a locked tab ignores presses. The plate's alpha and the title colour switch at value 0.5.
 */
#include "editor/controls/TabButton.h"

#include "editor/controls/ButtonState.h"
#include "viewkit/CDrawContext.h"
#include "viewkit/CGraphicsPath.h"

#include <cmath>

namespace scorchwire {

using namespace gui;

namespace {
constexpr uint8_t kAccentAlphaSelected = 255;
constexpr uint8_t kAccentAlphaIdle = 32;
constexpr CCoord kLineWidth = 2;
constexpr CCoord kPlateInset = 1;
constexpr CCoord kPlateRadius = 3;
constexpr CCoord kTitleRaise = 1;
constexpr float kSelectedThreshold = 0.5f;
} // namespace

TabButton::TabButton(const CRect& size, IControlListener* listener, int32_t tag)
: CControl(size, listener, tag), font(kNormalFont)
{
}

void TabButton::draw(CDrawContext* context)
{
    const bool selected = getValue() >= kSelectedThreshold;
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(kLineWidth);
    context->setFillColor(fillColour);
    context->drawRect(getViewSize(), kDrawFilled);

    CColor accent = accentColour;
    // The accent keeps its colour; only its alpha changes, full when selected and 32 otherwise.
    accent.alpha = selected ? kAccentAlphaSelected : kAccentAlphaIdle;
    CRect plate = getViewSize();
    plate.inset(kPlateInset, kPlateInset);
    // false makes the pointer adopt the reference returned by createRoundRectGraphicsPath, so the
    // path is released when path goes out of scope.
    SharedPointer<CGraphicsPath> path(context->createRoundRectGraphicsPath(plate, kPlateRadius), false);
    context->setFillColor(accent);
    context->drawGraphicsPath(path.get(), kPathFilled);

    CRect titleRect = getViewSize();
    // The title is drawn one pixel higher than the view's centre.
    titleRect.offset(0, -kTitleRaise);
    context->setFont(font.get());
    context->setFontColor(selected ? selectedTitleColour : titleColour);
    context->drawString(title, titleRect, kCenterText, true);
    setDirty(false);
}

CMouseEventResult TabButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    // A locked tab ignores presses, so its listener is not told again.
    if (isLeftButtonOnly(buttons) && !locked)
    {
        value = 1;
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult TabButton::onMouseUp(CPoint&, const CButtonState& buttons)
{
    // Each left release flips locked. Pressing an unlocked tab sets value 1 first, so the
    // TabView's setValue(1) then finds the value unchanged and returns early; this release is what
    // locks it.
    if (isLeftButtonOnly(buttons))
        locked = !locked;
    return kMouseEventHandled;
}

void TabButton::setValue(float newValue)
{
    if (std::isnan(newValue) || newValue < 0 || newValue > 1 || newValue == value)
        return;
    value = newValue;
    // A value set from outside sets locked to match: 1 locks, 0 unlocks.
    locked = newValue >= kSelectedThreshold;
    setDirty();
}

TabButton* TabButton::newCopy() const
{
    auto* copy = new TabButton(getViewSize(), getListener(), getTag());
    copy->value = value;
    copy->fillColour = fillColour;
    copy->frameColour = frameColour;
    copy->accentColour = accentColour;
    copy->titleColour = titleColour;
    copy->selectedTitleColour = selectedTitleColour;
    copy->font = font;
    copy->title = title;
    copy->locked = locked;
    return copy;
}

void TabButton::setTitle(const std::string& newTitle)
{
    title = newTitle;
    invalid();
}

void TabButton::setFont(CFontRef newFont)
{
    if (newFont)
        font = newFont;
    invalid();
}

void TabButton::setAccentColour(const CColor& colour)
{
    accentColour = colour;
    invalid();
}

void TabButton::setTitleColour(const CColor& colour)
{
    titleColour = colour;
    invalid();
}

} // namespace scorchwire
