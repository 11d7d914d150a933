#pragma once

#include "viewkit/IControlListener.h"

namespace Steinberg::Vst {
class ZuruveRizController;
}

namespace scorchwire {

// Writes a control's normalised value to the controller's hidden value of the same index as the
// control's tag (the settings page's view-size menu: tag 0).
class HiddenParamListener : public gui::IControlListener {
public:
    explicit HiddenParamListener(Steinberg::Vst::ZuruveRizController* controller) : controller(controller) {}

    void valueChanged(gui::CControl* control) override;

private:
    Steinberg::Vst::ZuruveRizController* controller;
};

} // namespace scorchwire
