#pragma once

#include "ParameterChanges.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <vector>

namespace scorchwire::host {

// The host's side of the controller: records what the controller asks for and queues edits as
// parameter changes for the next block, as a host does.
class ComponentHandler : public Steinberg::Vst::IComponentHandler {
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    struct Edit {
        Steinberg::Vst::ParamID id;
        Steinberg::Vst::ParamValue value;
    };
    std::vector<Edit> edits;
    std::vector<Steinberg::int32> restarts;
    int openEdits = 0;
    ParameterChanges pendingChanges;
};

} // namespace scorchwire::host
