/*
 * Records messages sent to a connection peer. notify takes a reference to each message and appends
 * it to received, where it stays until clear or destruction releases it. The static helpers read
 * an int or binary attribute, and withKey filters the recorded messages through them.
 */
#include "MessageRecorder.h"

namespace scorchwire::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

MessageRecorder::~MessageRecorder()
{
    clear();
}

// Any peer is accepted and none is stored, so connect and disconnect always succeed.
tresult PLUGIN_API MessageRecorder::connect(IConnectionPoint*)
{
    return kResultOk;
}

tresult PLUGIN_API MessageRecorder::disconnect(IConnectionPoint*)
{
    return kResultOk;
}

tresult PLUGIN_API MessageRecorder::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    message->addRef();
    received.push_back(message);
    // The message is recorded even when answer is a failure code.
    return answer;
}

bool MessageRecorder::binary(IMessage* message, const char* key, std::vector<uint8_t>& bytes)
{
    const void* data = nullptr;
    uint32 size = 0;
    if (!message || !message->getAttributes()
        || message->getAttributes()->getBinary(key, data, size) != kResultOk)
        return false;
    const auto* p = static_cast<const uint8_t*>(data);
    // A successful lookup that yields a null data pointer gives empty bytes.
    bytes.assign(p, p + (p ? size : 0));
    return true;
}

bool MessageRecorder::integer(IMessage* message, const char* key, int64_t& value)
{
    int64 v = 0;
    if (!message || !message->getAttributes()
        || message->getAttributes()->getInt(key, v) != kResultOk)
        return false;
    value = v;
    return true;
}

std::vector<IMessage*> MessageRecorder::withKey(const char* key) const
{
    std::vector<IMessage*> found;
    for (IMessage* m : received) {
        std::vector<uint8_t> bytes;
        int64_t value = 0;
        if (binary(m, key, bytes) || integer(m, key, value))
            found.push_back(m);
    }
    return found;
}

void MessageRecorder::clear()
{
    for (IMessage* m : received)
        m->release();
    received.clear();
}

tresult PLUGIN_API MessageRecorder::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IConnectionPoint)
    QUERY_INTERFACE(iid, obj, IConnectionPoint::iid, IConnectionPoint)
    *obj = nullptr;
    return kNoInterface;
}

} // namespace scorchwire::host
