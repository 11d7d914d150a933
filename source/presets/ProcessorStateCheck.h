#pragma once

#include <cstddef>
#include <cstdint>

namespace scorchwire {

// True when the bytes hold a processor state that the controller can read to its end: the
// version, the value count and every value it announces (at most the 17 that are used). A preset
// whose state stops earlier is damaged and is refused before anything changes.
bool isCompleteProcessorState(const uint8_t* bytes, size_t size);

} // namespace scorchwire
