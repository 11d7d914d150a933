#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scorchwire {

// The .vstpreset container (little-endian): header "VST3", format version, the processor class ID
// as 32 hexadecimal characters and the offset of the chunk list; the list "List" names each chunk
// by a four-character ID with its offset and size.
namespace vstpreset {

constexpr const char* kProcessorClassId = "5653547363777253636F726368776972";
constexpr size_t kClassIdChars = 32;
constexpr int32_t kFormatVersion = 1;
constexpr size_t kHeaderBytes = 48;             // "VST3", version, class ID, list offset
constexpr size_t kControllerChunkBytes = 32;    // int32 3 and 28 zero bytes
constexpr int32_t kControllerChunkVersion = 3;
constexpr size_t kListEntryBytes = 20;          // ID, int64 offset, int64 size
constexpr int32_t kMaxListEntries = 128;        // entries beyond these are not read
constexpr size_t kFixedBytes = kHeaderBytes + kControllerChunkBytes + 8 + 2 * kListEntryBytes;

} // namespace vstpreset

// The chunks of a .vstpreset file that belong to this plug-in.
struct VstPresetChunks {
    std::vector<uint8_t> componentState;
    std::vector<uint8_t> controllerState;
    bool hasControllerState = false;
};

// Reads a whole .vstpreset file image. False for anything that is not a complete preset of this
// plug-in: a damaged header or chunk list, another class ID, no component chunk, a chunk that
// reaches past the data, or a component state that stops before its values end. When several
// entries share an ID, the first one counts.
bool parseVstPreset(const uint8_t* data, size_t size, VstPresetChunks& chunks);

// The file image that the preset writer stores: 128 + C bytes for a component state of C bytes.
std::vector<uint8_t> buildVstPreset(const uint8_t* componentState, size_t size);

} // namespace scorchwire
