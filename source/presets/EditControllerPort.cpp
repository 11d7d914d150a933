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

} // namespace scorchwire
