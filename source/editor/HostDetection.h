#pragma once

#include <string>

namespace Steinberg::Vst {
class EditController;
}

namespace scorchwire {

// The host application's name (IHostApplication::getName of the controller's host context) as
// UTF-8; empty without a controller, a context or the interface. Asked afresh on every call.
std::string hostName(Steinberg::Vst::EditController* controller);

// Hosts that size plug-in windows themselves: the name contains "renoise" or
// "AudioPluginServer64", ignoring case.
bool isSelfSizingHost(const std::string& name);

} // namespace scorchwire
