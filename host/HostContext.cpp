#include "HostContext.h"

#include "Message.h"

#include "pluginterfaces/base/ustring.h"

namespace scorchwire::host {

using namespace Steinberg;

HostContext::HostContext(std::string name, RunLoop* runLoop)
: hostName(std::move(name)), loop(runLoop)
{
}

tresult PLUGIN_API HostContext::getName(Vst::String128 name)
{
    UString(name, 128).fromAscii(hostName.c_str());
    return kResultOk;
}

tresult PLUGIN_API HostContext::createInstance(TUID cid, TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // The SDK's helper list loses the bytes of an empty binary attribute and does not check
    // types; the processor sends an empty one on every timer tick.
    if (FUnknownPrivate::iidEqual(cid, Vst::IMessage::iid) && FUnknownPrivate::iidEqual(iid, Vst::IMessage::iid)) {
        *obj = static_cast<Vst::IMessage*>(new Message);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(cid, Vst::IAttributeList::iid)
        && FUnknownPrivate::iidEqual(iid, Vst::IAttributeList::iid)) {
        *obj = static_cast<Vst::IAttributeList*>(new AttributeList);
        return kResultOk;
    }
    *obj = nullptr;
    return kResultFalse;
}

tresult PLUGIN_API HostContext::queryInterface(const TUID iid, void** obj)
{
    if (loop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
        *obj = static_cast<Linux::IRunLoop*>(loop);
        return kResultOk;
    }
    return HostApplication::queryInterface(iid, obj);
}

} // namespace scorchwire::host
