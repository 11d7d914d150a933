#pragma once

#include "ParameterChanges.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <vector>

namespace scorchwire::host {

// The host's side of the controller: records what the controller asks for and queues edits as
// parameter changes for the next block, as a host does. It offers the extended handler too, and
// records each setDirty (a host marks its project unsaved on setDirty(true)).
class ComponentHandler : public Steinberg::Vst::IComponentHandler, public Steinberg::Vst::IComponentHandler2 {
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString name) override;
    Steinberg::tresult PLUGIN_API startGroupEdit() override;
    Steinberg::tresult PLUGIN_API finishGroupEdit() override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    struct Edit {
        Steinberg::Vst::ParamID id;
        Steinberg::Vst::ParamValue value;
    };
    std::vector<Edit> edits;
    std::vector<Steinberg::int32> restarts;
    std::vector<bool> dirtyStates;
    int openEdits = 0;
    ParameterChanges pendingChanges;
};

} // namespace scorchwire::host
