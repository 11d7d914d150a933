#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace scorchwire {

// Preset files of this plug-in are a few hundred bytes; anything larger than this is not one.
constexpr size_t kMaxPresetFileBytes = 1 << 20;

// Reads a whole regular file of at most kMaxPresetFileBytes. False for a missing or unreadable
// path, anything that is not a regular file (a FIFO, a device, a folder), an empty file or a
// larger one; such paths are never read from, so they cannot block or exhaust memory.
bool readPresetFile(const std::string& path, std::vector<uint8_t>& bytes);

} // namespace scorchwire
