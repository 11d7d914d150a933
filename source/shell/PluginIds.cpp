#include "shell/PluginIds.h"

namespace scorchwire {

const Steinberg::FUID kProcessorUID(0x56535473, 0x63777253, 0x636F7263, 0x68776972);
const Steinberg::FUID kControllerUID(0x56534573, 0x63777253, 0x636F7263, 0x68776972);

} // namespace scorchwire
