#include "HostContext.h"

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

tresult PLUGIN_API HostContext::queryInterface(const TUID iid, void** obj)
{
    if (loop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
        *obj = static_cast<Linux::IRunLoop*>(loop);
        return kResultOk;
    }
    return HostApplication::queryInterface(iid, obj);
}

} // namespace scorchwire::host
