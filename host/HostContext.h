#pragma once

#include "RunLoop.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <string>

namespace scorchwire::host {

// The host context handed to the factory and to both components: the SDK's HostApplication with
// the host's name, the host library's messages and attribute lists, and optionally the
// main-thread run loop.
class HostContext : public Steinberg::Vst::HostApplication {
public:
    explicit HostContext(std::string name = "Scorchwire Host", RunLoop* runLoop = nullptr);

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    // Messages and attribute lists are the host library's own (see Message.h).
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;

    RunLoop* runLoop() const { return loop; }

private:
    std::string hostName;
    RunLoop* loop;
};

} // namespace scorchwire::host
