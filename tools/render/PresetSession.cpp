/*
 * Splices this session into a hosted plug-in's processor-to-controller link: attach unlinks the
 * processor from the controller and links it to this object, notify passes each processor message
 * on to the controller and feeds preset answers to the PresetManager, and detach restores the
 * direct link. The PresetControllerPort methods let the manager reach the plug-in, with states
 * going to the controller and messages going to the processor. notify and sendMessage do their
 * work only between attach and detach.
 */
#include "PresetSession.h"

#include "model/Messages.h"

namespace scorchwire::render {

using namespace Steinberg;
using namespace Steinberg::Vst;

PresetSession::PresetSession(host::HostedPlugin& plugin) : plugin(plugin)
{
}

PresetSession::~PresetSession()
{
    detach();
}

bool PresetSession::attach()
{
    // Already attached: a repeated call changes nothing.
    if (processorConnection)
        return true;
    processorConnection = host::queryTo<IConnectionPoint>(plugin.component());
    controllerConnection = host::queryTo<IConnectionPoint>(plugin.controller());
    // One connection point for both means component and controller are the same object, with no
    // message path between them to stand in.
    if (!processorConnection || !controllerConnection || processorConnection == controllerConnection) {
        detach();
        return false;
    }
    // The processor is unlinked from the controller first, then linked to this session, so its
    // messages now pass through notify.
    processorConnection->disconnect(controllerConnection);
    processorConnection->connect(this);
    return true;
}

void PresetSession::detach()
{
    // Relinks only when attach had spliced in; after a failed attach, with one pointer missing or
    // both the same, this just releases what was obtained.
    if (processorConnection && controllerConnection && processorConnection != controllerConnection) {
        processorConnection->disconnect(this);
        processorConnection->connect(controllerConnection);
    }
    if (processorConnection)
        processorConnection->release();
    if (controllerConnection)
        controllerConnection->release();
    // Nulling both makes a second detach, such as the destructor's, do nothing.
    processorConnection = controllerConnection = nullptr;
}

// attach and detach do the linking themselves, so the plug-in's calls need no bookkeeping here.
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
    // The controller sees every message first, and its result is returned, except that a state
    // answer counts as handled here.
    tresult result = controllerConnection->notify(message);
    msg::ByteView bytes;
    // The name arrives as bytes; only the text before the first NUL is shown.
    if (msg::read(*message, msg::kPresetNameAnswer, bytes))
        manager.showPresetName(std::string(msg::textUpToNul(bytes.data, bytes.size)));
    if (msg::read(*message, msg::kStateAnswer, bytes)) {
        manager.setComponentChunk(bytes.data, bytes.size);
        result = kResultOk;
    }
    int32_t index = 0;
    if (msg::read(*message, msg::kPresetIndexAnswer, index))
        manager.setCurrentPresetIndex(index);
    return result;
}

tresult PLUGIN_API PresetSession::queryInterface(const TUID iid, void** obj)
{
    // Only IConnectionPoint and FUnknown are answered, both with this same pointer; any other
    // interface sets *obj to null.
    if (FUnknownPrivate::iidEqual(iid, IConnectionPoint::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IConnectionPoint*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

tresult PresetSession::setComponentState(IBStream* stream)
{
    // Without a controller, state calls report kResultFalse.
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
    // Before attach or after detach, the manager's messages are dropped with kResultFalse.
    return processorConnection ? processorConnection->notify(message) : kResultFalse;
}

} // namespace scorchwire::render
