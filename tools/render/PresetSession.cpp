#include "PresetSession.h"

#include "model/MessageKeys.h"

#include <cstring>

namespace scorchwire::render {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

bool sameId(FIDString id, const char* expected)
{
    return id && std::strcmp(id, expected) == 0;
}

} // namespace

PresetSession::PresetSession(host::HostedPlugin& plugin) : plugin(plugin)
{
}

PresetSession::~PresetSession()
{
    detach();
}

bool PresetSession::attach()
{
    if (processorConnection)
        return true;
    processorConnection = host::queryTo<IConnectionPoint>(plugin.component());
    controllerConnection = host::queryTo<IConnectionPoint>(plugin.controller());
    if (!processorConnection || !controllerConnection || processorConnection == controllerConnection) {
        detach();
        return false;
    }
    processorConnection->disconnect(controllerConnection);
    processorConnection->connect(this);
    return true;
}

void PresetSession::detach()
{
    if (processorConnection && controllerConnection && processorConnection != controllerConnection) {
        processorConnection->disconnect(this);
        processorConnection->connect(controllerConnection);
    }
    if (processorConnection)
        processorConnection->release();
    if (controllerConnection)
        controllerConnection->release();
    processorConnection = controllerConnection = nullptr;
}

tresult PLUGIN_API PresetSession::connect(IConnectionPoint*)
{
    return kResultOk;
}

tresult PLUGIN_API PresetSession::disconnect(IConnectionPoint*)
{
    return kResultOk;
}

tresult PLUGIN_API PresetSession::notify(IMessage* message)
{
    if (!message || !controllerConnection)
        return kInvalidArgument;
    tresult result = controllerConnection->notify(message);
    IAttributeList* attributes = message->getAttributes();
    if (!attributes)
        return result;
    const FIDString id = message->getMessageID();
    const void* data = nullptr;
    uint32 size = 0;
    if (sameId(id, msg::kBinaryMessage)) {
        if (attributes->getBinary(msg::kSendPresetName, data, size) == kResultOk) {
            const char* text = static_cast<const char*>(data);
            manager.showPresetName(std::string(text, text ? strnlen(text, size) : 0));
        }
        if (attributes->getBinary(msg::kCopyComponentChunk, data, size) == kResultOk) {
            manager.setComponentChunk(static_cast<const uint8_t*>(data), size);
            result = kResultOk;
        }
    } else if (sameId(id, msg::kIntMessage)) {
        int64 value = 0;
        if (attributes->getInt(msg::kSendCurrentPresetIndex, value) == kResultOk)
            manager.setCurrentPresetIndex(static_cast<int32>(value));
    }
    return result;
}

tresult PLUGIN_API PresetSession::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IConnectionPoint::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IConnectionPoint*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

tresult PresetSession::setComponentState(IBStream* stream)
{
    return plugin.controller() ? plugin.controller()->setComponentState(stream) : kResultFalse;
}

tresult PresetSession::setControllerState(IBStream* stream)
{
    return plugin.controller() ? plugin.controller()->setState(stream) : kResultFalse;
}

IMessage* PresetSession::allocateMessage()
{
    return plugin.allocateMessage();
}

tresult PresetSession::sendMessage(IMessage* message)
{
    return processorConnection ? processorConnection->notify(message) : kResultFalse;
}

} // namespace scorchwire::render
