/*
 * Forwards each changed control's tag and normalised value to the controller; it does nothing
 * without a controller or a control.
 */
#include "editor/HiddenParamListener.h"

#include "controller/ZuruveRizController.h"
#include "viewkit/CControl.h"

namespace scorchwire {

void HiddenParamListener::valueChanged(gui::CControl* control)
{
    if (controller && control)
        controller->setHiddenParam(control->getTag(), control->getValueNormalized());
}

} // namespace scorchwire
