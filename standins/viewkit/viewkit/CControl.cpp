/*
 * Implements a control's value range handling and the bracketing of edit gestures for the listener
 * and the editor.
 */
#include "viewkit/CControl.h"

#include "viewkit/VSTGUIEditorInterface.h"

#include <algorithm>
#include <cmath>

namespace scorchwire::gui {

CControl::CControl(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
: CView(size), listener(listener), tag(tag)
{
    if (background)
        setBackground(background);
}

void CControl::setValue(float newValue)
{
    // NaN is dropped here and in setValueNormalized, and the old value stays.
    if (std::isnan(newValue))
        return;
    value = newValue;
}

void CControl::setValueNormalized(float normalized)
{
    if (std::isnan(normalized))
        return;
    normalized = std::clamp(normalized, 0.0f, 1.0f);
    setValue(getMin() + normalized * (getMax() - getMin()));
}

float CControl::getValueNormalized() const
{
    const float range = getMax() - getMin();
    // A zero range gives 0 instead of a division by zero.
    return range == 0 ? 0 : (value - getMin()) / range;
}

void CControl::bounceValue()
{
    // Min and max are ordered first, so an inverted range still bounds the value.
    value = std::clamp(value, std::min(getMin(), getMax()), std::max(getMin(), getMax()));
}

void CControl::valueChanged()
{
    if (listener)
        listener->valueChanged(this);
}

void CControl::beginEdit()
{
    // Nested begins only raise the count, and only the outermost one notifies. endEdit unwinds in
    // reverse order, editor first and then listener, and ignores calls that have no matching
    // begin.
    if (editing++ > 0)
        return;
    if (listener)
        listener->controlBeginEdit(this);
    if (auto* editor = getEditor())
        editor->beginEdit(tag);
}

void CControl::endEdit()
{
    if (editing == 0 || --editing > 0)
        return;
    if (auto* editor = getEditor())
        editor->endEdit(tag);
    if (listener)
        listener->controlEndEdit(this);
}

} // namespace scorchwire::gui
