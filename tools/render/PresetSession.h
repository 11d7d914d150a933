#pragma once

#include "presets/PresetControllerPort.h"
#include "presets/PresetManager.h"

#include "HostedPlugin.h"

#include "pluginterfaces/vst/ivstmessage.h"

namespace scorchwire::render {

// The editor's preset code run against a hosted plug-in. The plug-in's controller lives in the
// loaded module and hands preset answers only to its own editor, so this session stands between
// processor and controller: every message of the processor still reaches the controller, and
// the preset answers ("copycomponentchunk", "sendpresetname", "sendcurrentpresetindex") also
// reach the PresetManager, as the editor's link would hand them on.
class PresetSession : public Steinberg::Vst::IConnectionPoint, private PresetControllerPort {
public:
    explicit PresetSession(host::HostedPlugin& plugin);
    ~PresetSession();
    PresetSession(const PresetSession&) = delete;
    PresetSession& operator=(const PresetSession&) = delete;

    // False when the plug-in has no separate, connectable controller.
    bool attach();
    PresetManager& presets() { return manager; }

    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;

    // Owned by the tool for its whole run: no reference counting.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Steinberg::tresult setComponentState(Steinberg::IBStream* stream) override;
    Steinberg::tresult setControllerState(Steinberg::IBStream* stream) override;
    Steinberg::Vst::IMessage* allocateMessage() override;
    Steinberg::tresult sendMessage(Steinberg::Vst::IMessage* message) override;
    void detach();

    host::HostedPlugin& plugin;
    PresetManager manager{*this};
    Steinberg::Vst::IConnectionPoint* processorConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
};

} // namespace scorchwire::render
