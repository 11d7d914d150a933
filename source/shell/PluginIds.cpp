/*
 * Builds the processor and controller class IDs from the four words each of kProcessorClassWords
 * and kControllerClassWords, in order.
 */
#include "shell/PluginIds.h"

namespace scorchwire {

const Steinberg::FUID kProcessorUID(kProcessorClassWords[0], kProcessorClassWords[1], kProcessorClassWords[2],
                                    kProcessorClassWords[3]);
const Steinberg::FUID kControllerUID(kControllerClassWords[0], kControllerClassWords[1], kControllerClassWords[2],
                                     kControllerClassWords[3]);

} // namespace scorchwire
