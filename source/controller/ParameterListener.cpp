/*
 * Links the controller's parameter objects to the open editor. attach and detach add or remove
 * this object as a dependent of each parameter ID from 0 to kNumParameters - 1. update forwards
 * each change as the parameter's ID and its normalised value.
 */
#include "controller/ParameterListener.h"

#include "model/ParameterIds.h"

#include "public.sdk/source/vst/vstparameters.h"

namespace scorchwire {

void ParameterListener::attach(Steinberg::Vst::EditController& controller)
{
    // IDs that have no parameter object are skipped.
    for (int32_t id = 0; id < kNumParameters; ++id)
        if (Steinberg::Vst::Parameter* parameter = controller.getParameterObject(id))
            parameter->addDependent(this);
}

void ParameterListener::detach(Steinberg::Vst::EditController& controller)
{
    for (int32_t id = 0; id < kNumParameters; ++id)
        if (Steinberg::Vst::Parameter* parameter = controller.getParameterObject(id))
            parameter->removeDependent(this);
}

void PLUGIN_API ParameterListener::update(Steinberg::FUnknown* changedUnknown, Steinberg::int32 message)
{
    // Other messages are dropped, as are changes that arrive while no editor target is set.
    if (message != IDependent::kChanged || !target)
        return;
    // FCast gives null when the changed object is not a Parameter, and such a change is ignored.
    if (auto* parameter = Steinberg::FCast<Steinberg::Vst::Parameter>(changedUnknown))
        target->updateControl(static_cast<int32_t>(parameter->getInfo().id), parameter->getNormalized());
}

} // namespace scorchwire
