/*
 * Declares the reference-counted message and attribute list the host creates for plug-in
 * communication. A Message creates its AttributeList and holds the list's initial reference.
 * getAttributes hands out that pointer without adding a reference, so a caller that keeps it past
 * the message's life must take its own.
 */
#pragma once

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace scorchwire::host {

// The attribute list of the host's messages. Each value keeps its type (asking for an integer
// where a binary was stored is refused) and owns its bytes, an empty binary included.
class AttributeList : public Steinberg::Vst::IAttributeList {
public:
    AttributeList() = default;
    virtual ~AttributeList() = default;

    Steinberg::tresult PLUGIN_API setInt(AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult PLUGIN_API getInt(AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult PLUGIN_API setFloat(AttrID id, double value) override;
    Steinberg::tresult PLUGIN_API getFloat(AttrID id, double& value) override;
    Steinberg::tresult PLUGIN_API setString(AttrID id, const Steinberg::Vst::TChar* string) override;
    Steinberg::tresult PLUGIN_API getString(AttrID id, Steinberg::Vst::TChar* string,
                                            Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary(AttrID id, const void* data, Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API getBinary(AttrID id, const void*& data, Steinberg::uint32& sizeInBytes) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    // A tagged value: type says which of the four members is meaningful, and the others keep their
    // defaults.
    struct Value {
        enum class Type { integer, number, text, binary } type = Type::integer;
        Steinberg::int64 integer = 0;
        double number = 0.0;
        std::u16string text;
        std::vector<uint8_t> bytes;
    };
    const Value* find(AttrID id, Value::Type type) const;

    // Keyed by a copy of the attribute name, so names passed in by callers need not stay alive.
    std::map<std::string, Value> values;
    // Starts at 1: the creator owns the first reference, and release deletes the object when the
    // count reaches zero.
    std::atomic<Steinberg::int32> references{1};
};

// A message as the host's context makes it for the plug-in (IHostApplication::createInstance).
class Message : public Steinberg::Vst::IMessage {
public:
    Message();
    virtual ~Message();

    Steinberg::FIDString PLUGIN_API getMessageID() override;
    void PLUGIN_API setMessageID(Steinberg::FIDString id) override;
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    std::string id;
    bool hasId = false;
    // Created in the constructor and released in the destructor; the message holds one reference
    // to it throughout.
    AttributeList* attributes;
    std::atomic<Steinberg::int32> references{1};
};

} // namespace scorchwire::host
