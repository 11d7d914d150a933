#pragma once

#include "viewkit/CView.h"
#include "viewkit/IControlListener.h"

#include <cstdint>

namespace scorchwire::gui {

/** A view with a value (0 … 1 unless the range is changed), a tag and a listener. Edit
    gestures (beginEdit/endEdit) reach the listener and the frame's editor. */
class CControl : public CView
{
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = 0, CBitmap* background = nullptr);

    virtual void setValue(float value);
    float getValue() const { return value; }
    virtual void setValueNormalized(float normalized);
    float getValueNormalized() const;
    virtual void setMin(float v) { minValue = v; }
    virtual float getMin() const { return minValue; }
    virtual void setMax(float v) { maxValue = v; }
    virtual float getMax() const { return maxValue; }
    virtual void setDefaultValue(float v) { defaultValue = v; }
    float getDefaultValue() const { return defaultValue; }
    /** Keeps the value inside min … max. */
    virtual void bounceValue();

    void setTag(int32_t newTag) { tag = newTag; }
    int32_t getTag() const { return tag; }
    void setListener(IControlListener* newListener) { listener = newListener; }
    IControlListener* getListener() const { return listener; }

    /** Reports the current value to the listener. */
    virtual void valueChanged();
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }

protected:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    float defaultValue = 0.5f;

private:
    IControlListener* listener;
    int32_t tag;
    int32_t editing = 0;
};

} // namespace scorchwire::gui
