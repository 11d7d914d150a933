#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scorchwire {

// Reads the chunk of an .fxp program or .fxb bank file (big-endian fields) saved by a VST 2 host:
// format "FPCh" (chunk at offset 60) or "FBCh" (chunk at offset 160), plug-in ID "scwr", a chunk
// size with its top bit clear and the whole chunk present. The chunk must be a complete
// processor state. False, with `chunk` untouched, for anything else.
bool parseFxpChunk(const uint8_t* data, size_t size, std::vector<uint8_t>& chunk);

} // namespace scorchwire
