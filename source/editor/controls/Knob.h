#pragma once

#include "viewkit/CColor.h"
#include "viewkit/CControl.h"

#include <cstdint>

namespace scorchwire {

/** The plug-in's rotary control: a dark body with a value arc from lower left over the top to
    lower right and a short pointer. Dragging up raises the value (128 pixels for the whole
    range, 1024 with Shift); Command-click or a double click resets it to the default 0.5.
    While a drag is in progress, values from outside are ignored. */
class Knob : public gui::CControl
{
public:
    Knob(const gui::CRect& size, gui::IControlListener* listener, int32_t tag);

    void draw(gui::CDrawContext* context) override;
    gui::CMouseEventResult onMouseDown(gui::CPoint& where, const gui::CButtonState& buttons) override;
    gui::CMouseEventResult onMouseUp(gui::CPoint& where, const gui::CButtonState& buttons) override;
    gui::CMouseEventResult onMouseMoved(gui::CPoint& where, const gui::CButtonState& buttons) override;
    gui::CMouseEventResult onMouseCancel() override;
    void setValue(float newValue) override;

    /** A new knob with this one's rectangle, listener, tag, value and look (no parent). */
    Knob* newCopy() const;

    void setArcColour(const gui::CColor& colour);
    const gui::CColor& getArcColour() const { return arcColour; }
    void setPointerColour(const gui::CColor& colour);
    const gui::CColor& getPointerColour() const { return pointerColour; }

private:
    int32_t lastY = 0;
    double sensitivity = 0.5;
    double position = 0;
    int32_t positionRange = 64;
    float lastReportedValue = 0;
    gui::CColor arcColour{210, 150, 40, 255};
    gui::CColor pointerColour{210, 150, 40, 255};
};

} // namespace scorchwire
