#pragma once

#include "model/PluginIdentity.h"

#include "pluginterfaces/base/funknown.h"

namespace scorchwire {

// The class IDs as the SDK takes them.
extern const Steinberg::FUID kProcessorUID;
extern const Steinberg::FUID kControllerUID;

} // namespace scorchwire
