#pragma once

#include "controller/ControllerEditorLink.h"

#include "base/source/fobject.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace scorchwire {

// Passes parameter changes to the open editor: registered as a dependent of the parameter
// objects 0 ... 16 while the editor is open.
class ParameterListener : public Steinberg::FObject {
public:
    void setTarget(ControllerEditorLink* editor) { target = editor; }
    ControllerEditorLink* getTarget() const { return target; }

    // Registers with (or leaves) every parameter object 0 ... 16 that the controller has.
    void attach(Steinberg::Vst::EditController& controller);
    void detach(Steinberg::Vst::EditController& controller);

    void PLUGIN_API update(Steinberg::FUnknown* changedUnknown, Steinberg::int32 message) override;

    OBJ_METHODS(ParameterListener, Steinberg::FObject)

private:
    ControllerEditorLink* target = nullptr;
};

} // namespace scorchwire
