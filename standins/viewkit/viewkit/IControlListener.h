#pragma once

namespace scorchwire::gui {

class CControl;

/** Receives the value changes and edit gestures of controls. */
class IControlListener
{
public:
    virtual ~IControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual void controlBeginEdit(CControl* /*control*/) {}
    virtual void controlEndEdit(CControl* /*control*/) {}
};

} // namespace scorchwire::gui
