#pragma once

#include "pluginterfaces/vst/ivstmessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scorchwire::host {

// A connection peer that keeps every message it receives, for tests and tools that watch what a
// component sends. It answers each message with `answer`.
class MessageRecorder : public Steinberg::Vst::IConnectionPoint {
public:
    ~MessageRecorder();

    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;

    // The received messages that carry the key (with an int or binary attribute), oldest first.
    std::vector<Steinberg::Vst::IMessage*> withKey(const char* key) const;
    static bool binary(Steinberg::Vst::IMessage* message, const char* key, std::vector<uint8_t>& bytes);
    static bool integer(Steinberg::Vst::IMessage* message, const char* key, int64_t& value);
    void clear();

    Steinberg::tresult answer = Steinberg::kResultFalse;
    std::vector<Steinberg::Vst::IMessage*> received;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

} // namespace scorchwire::host
