#include "presets/EditControllerPort.h"

namespace scorchwire {

using namespace Steinberg;

tresult EditControllerPort::setComponentState(IBStream* stream)
{
    return controller.setComponentState(stream);
}

tresult EditControllerPort::setControllerState(IBStream* stream)
{
    return controller.setState(stream);
}

Vst::IMessage* EditControllerPort::allocateMessage()
{
    return controller.allocateMessage();
}

tresult EditControllerPort::sendMessage(Vst::IMessage* message)
{
    return controller.sendMessage(message);
}

// The SDK's controller asks the host's component handler for IComponentHandler2 when the handler
// is set; hosts without it are not told.
void EditControllerPort::setDirty()
{
    controller.setDirty(true);
}

} // namespace scorchwire
