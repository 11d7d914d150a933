/*
 * Implements the message and attribute list the host hands to plug-ins. A Message owns one
 * reference to an AttributeList, created with it and released when the message is destroyed. Both
 * count references atomically from 1 and delete themselves at zero. The attribute list keeps
 * values in a map keyed by a copy of the attribute name, and tags each value with the type it was
 * stored as. A setter replaces whatever was stored under the name, and a getter succeeds only for
 * the matching type.
 */
#include "Message.h"

#include <algorithm>

namespace scorchwire::host {

using namespace Steinberg;

namespace {

// What getBinary hands out for a value of no bytes: a valid pointer, as for any other value.
const uint8_t kNoBytes = 0;

} // namespace

const AttributeList::Value* AttributeList::find(AttrID id, Value::Type type) const
{
    // A null id matches nothing, so every getter given one returns kResultFalse.
    if (!id)
        return nullptr;
    const auto it = values.find(id);
    return it != values.end() && it->second.type == type ? &it->second : nullptr;
}

tresult PLUGIN_API AttributeList::setInt(AttrID id, int64 value)
{
    if (!id)
        return kInvalidArgument;
    Value v;
    v.type = Value::Type::integer;
    v.integer = value;
    values[id] = std::move(v);
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getInt(AttrID id, int64& value)
{
    const Value* v = find(id, Value::Type::integer);
    if (!v)
        return kResultFalse;
    value = v->integer;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::setFloat(AttrID id, double value)
{
    if (!id)
        return kInvalidArgument;
    Value v;
    v.type = Value::Type::number;
    v.number = value;
    values[id] = std::move(v);
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getFloat(AttrID id, double& value)
{
    const Value* v = find(id, Value::Type::number);
    if (!v)
        return kResultFalse;
    value = v->number;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::setString(AttrID id, const Vst::TChar* string)
{
    if (!id || !string)
        return kInvalidArgument;
    Value v;
    v.type = Value::Type::text;
    // The text is copied up to its terminator, so the caller's buffer need not outlive the call.
    v.text = reinterpret_cast<const char16_t*>(string);
    values[id] = std::move(v);
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getString(AttrID id, Vst::TChar* string, uint32 sizeInBytes)
{
    const Value* v = find(id, Value::Type::text);
    // Room is counted in characters. With 10 bytes of two-byte characters, room is 5, so at most 4
    // characters are copied plus the terminator. With fewer than 2 bytes, room is 0 and the call
    // fails without writing.
    const size_t room = sizeInBytes / sizeof(Vst::TChar);
    if (!v || !string || room == 0)
        return kResultFalse;
    // Cut to the caller's buffer, always terminated.
    const size_t count = std::min(v->text.size(), room - 1);
    std::copy(v->text.begin(), v->text.begin() + static_cast<std::ptrdiff_t>(count), string);
    string[count] = 0;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes)
{
    // A null pointer is accepted only with a size of zero, which stores an empty binary.
    if (!id || (!data && sizeInBytes > 0))
        return kInvalidArgument;
    Value v;
    v.type = Value::Type::binary;
    const auto* bytes = static_cast<const uint8_t*>(data);
    v.bytes.assign(bytes, bytes + sizeInBytes);
    values[id] = std::move(v);
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes)
{
    const Value* v = find(id, Value::Type::binary);
    if (!v) {
        sizeInBytes = 0;
        return kResultFalse;
    }
    // The pointer stays valid until the value under this name is replaced or the list is
    // destroyed.
    data = v->bytes.empty() ? &kNoBytes : v->bytes.data();
    sizeInBytes = static_cast<uint32>(v->bytes.size());
    return kResultOk;
}

tresult PLUGIN_API AttributeList::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, Vst::IAttributeList)
    QUERY_INTERFACE(iid, obj, Vst::IAttributeList::iid, Vst::IAttributeList)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API AttributeList::addRef()
{
    return static_cast<uint32>(++references);
}

uint32 PLUGIN_API AttributeList::release()
{
    const int32 left = --references;
    // The count is read before the delete, so no member is touched after the object is gone.
    if (left == 0)
        delete this;
    return static_cast<uint32>(left);
}

Message::Message() : attributes(new AttributeList)
{
}

Message::~Message()
{
    attributes->release();
}

FIDString PLUGIN_API Message::getMessageID()
{
    return hasId ? id.c_str() : nullptr;
}

void PLUGIN_API Message::setMessageID(FIDString newId)
{
    // hasId keeps a null id apart from an empty one: after setMessageID(nullptr), getMessageID
    // returns null rather than an empty string.
    hasId = newId != nullptr;
    id = newId ? newId : "";
}

tresult PLUGIN_API Message::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, Vst::IMessage)
    QUERY_INTERFACE(iid, obj, Vst::IMessage::iid, Vst::IMessage)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API Message::addRef()
{
    return static_cast<uint32>(++references);
}

uint32 PLUGIN_API Message::release()
{
    const int32 left = --references;
    if (left == 0)
        delete this;
    return static_cast<uint32>(left);
}

} // namespace scorchwire::host
