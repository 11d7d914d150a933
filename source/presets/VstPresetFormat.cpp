/*
 * Reads and writes the .vstpreset container around this plug-in's processor state. parseVstPreset
 * reads the header, seeks to the chunk list and keeps the first component entry and the first
 * controller entry. It bounds-checks and copies both, and fills the caller's chunks only after
 * every check has passed. buildVstPreset computes all offsets first. It then writes the header,
 * the component state, a fixed controller chunk and a list of two entries, in that order.
 */
#include "presets/VstPresetFormat.h"

#include "model/ProcessorState.h"
#include "presets/ByteReader.h"

#include <cctype>
#include <cstring>

namespace scorchwire {

namespace {

constexpr const char* kHeaderId = "VST3";
constexpr const char* kListId = "List";
constexpr const char* kComponentId = "Comp";
constexpr const char* kControllerId = "Cont";

// Class IDs are compared as numbers: the hexadecimal digits may come in either case.
bool isProcessorClassId(const uint8_t* text)
{
    for (size_t i = 0; i < vstpreset::kClassIdChars; ++i) {
        // Each character must be a hex digit whose upper-case form equals the stored ID's
        // character, so lower-case digits in a file still match.
        const int c = text[i];
        if (!std::isxdigit(c)
            || std::toupper(c) != static_cast<unsigned char>(vstpreset::kProcessorClassId[i]))
            return false;
    }
    return true;
}

struct ChunkEntry {
    int64_t offset = 0;
    int64_t size = 0;
    bool found = false;
};

bool copyChunk(const uint8_t* data, size_t size, const ChunkEntry& entry, std::vector<uint8_t>& out)
{
    // Negative values from the file are refused before the unsigned casts could turn them into
    // huge ones.
    if (entry.offset < 0 || entry.size < 0)
        return false;
    const uint64_t offset = static_cast<uint64_t>(entry.offset);
    const uint64_t length = static_cast<uint64_t>(entry.size);
    // Comparing length with size - offset, rather than adding offset and length, keeps the sum
    // from wrapping. An offset equal to size with a length of 0 passes and copies nothing.
    if (offset > size || length > size - offset)
        return false;
    out.assign(data + offset, data + offset + length);
    return true;
}

template <typename T>
void append(std::vector<uint8_t>& out, T value)
{
    // The lowest byte is written first, so the output is little-endian on any host.
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

void appendText(std::vector<uint8_t>& out, const char* text, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out.push_back(static_cast<uint8_t>(text[i]));
}

} // namespace

bool parseVstPreset(const uint8_t* data, size_t size, VstPresetChunks& chunks)
{
    ByteReader reader(data, size);
    int32_t version = 0;
    const uint8_t* classId = nullptr;
    int64_t listOffset = 0;
    if (!reader.matches(kHeaderId) || !reader.littleEndian32(version)
        || !reader.bytes(vstpreset::kClassIdChars, classId) || !reader.littleEndian64(listOffset))
        return false;
    // A zero or negative list offset rejects the file, and so does one the reader cannot seek to.
    if (listOffset <= 0 || !reader.seek(static_cast<uint64_t>(listOffset)))
        return false;
    int32_t count = 0;
    if (!reader.matches(kListId) || !reader.littleEndian32(count))
        return false;
    // The cap limits the loop to 128 entries whatever count is announced. A negative count reads
    // no entries and then fails the entries check below.
    if (count > vstpreset::kMaxListEntries)
        count = vstpreset::kMaxListEntries;

    int32_t entries = 0;
    ChunkEntry component;
    ChunkEntry controller;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* id = nullptr;
        ChunkEntry entry;
        // A truncated entry ends the scan but keeps the entries already read, so a list cut short
        // after its component entry can still load.
        if (!reader.bytes(4, id) || !reader.littleEndian64(entry.offset)
            || !reader.littleEndian64(entry.size))
            break;
        ++entries;
        entry.found = true;
        if (!component.found && std::memcmp(id, kComponentId, 4) == 0)
            component = entry;
        else if (!controller.found && std::memcmp(id, kControllerId, 4) == 0)
            controller = entry;
    }
    if (entries == 0 || !isProcessorClassId(classId) || !component.found)
        return false;

    VstPresetChunks result;
    if (!copyChunk(data, size, component, result.componentState)
        || !processor_state::isComplete(result.componentState.data(), result.componentState.size()))
        return false;
    if (controller.found) {
        if (!copyChunk(data, size, controller, result.controllerState))
            return false;
        result.hasControllerState = true;
    }
    // chunks is replaced only here, so a refused file leaves the caller's previous chunks as they
    // were.
    chunks = std::move(result);
    return true;
}

std::vector<uint8_t> buildVstPreset(const uint8_t* componentState, size_t size)
{
    const int64_t componentOffset = static_cast<int64_t>(vstpreset::kHeaderBytes);
    const int64_t controllerOffset = componentOffset + static_cast<int64_t>(size);
    // For a state of C bytes the component starts at 48, the controller at 48 + C and the list at
    // 80 + C. For C = 100 these are 48, 148 and 180, and the image ends at 228.
    const int64_t listOffset = controllerOffset + static_cast<int64_t>(vstpreset::kControllerChunkBytes);

    std::vector<uint8_t> out;
    out.reserve(vstpreset::kFixedBytes + size);
    appendText(out, kHeaderId, 4);
    append<int32_t>(out, vstpreset::kFormatVersion);
    appendText(out, vstpreset::kProcessorClassId, vstpreset::kClassIdChars);
    append<int64_t>(out, listOffset);
    if (size > 0)
        out.insert(out.end(), componentState, componentState + size);
    append<int32_t>(out, vstpreset::kControllerChunkVersion);
    out.insert(out.end(), vstpreset::kControllerChunkBytes - 4, 0);
    appendText(out, kListId, 4);
    append<int32_t>(out, 2);
    appendText(out, kComponentId, 4);
    append<int64_t>(out, componentOffset);
    append<int64_t>(out, static_cast<int64_t>(size));
    appendText(out, kControllerId, 4);
    append<int64_t>(out, controllerOffset);
    append<int64_t>(out, static_cast<int64_t>(vstpreset::kControllerChunkBytes));
    return out;
}

} // namespace scorchwire
