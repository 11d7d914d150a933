/*
 * Walks the fixed .fxp/.fxb header with a ByteReader, checking only the chunk format, the plug-in
 * ID and the chunk size. It copies the chunk out once it reads as a complete processor state. Each
 * failed step returns before `chunk` is written.
 */
#include "presets/FxpChunkFormat.h"

#include "model/PluginIdentity.h"
#include "model/ProcessorState.h"
#include "presets/ByteReader.h"

namespace scorchwire {

namespace {

constexpr const char* kProgramChunkMagic = "FPCh";
constexpr const char* kBankChunkMagic = "FBCh";
constexpr size_t kProgramNameBytes = 28;
constexpr size_t kBankReservedBytes = 128;

} // namespace

bool parseFxpChunk(const uint8_t* data, size_t size, std::vector<uint8_t>& chunk)
{
    ByteReader reader(data, size);
    int32_t ignored = 0;
    // These two fields are read but not checked.
    if (!reader.bigEndian32(ignored) || !reader.bigEndian32(ignored))  // chunk magic, byte size
        return false;
    size_t skipped = 0;
    // The 28 header bytes up to the skip, plus the skipped bytes and the 4-byte size, put the
    // chunk at 60 for programs and at 160 for banks.
    if (reader.matches(kProgramChunkMagic))
        skipped = kProgramNameBytes;
    else if (reader.matches(kBankChunkMagic))
        skipped = kBankReservedBytes;
    else
        return false;
    if (!reader.bigEndian32(ignored) || !reader.matches(kPluginCode))  // format version, ID
        return false;
    if (!reader.bigEndian32(ignored) || !reader.bigEndian32(ignored))  // version, programs
        return false;
    int32_t chunkSize = 0;
    // A size with its top bit set reads as negative and is refused.
    if (!reader.skip(skipped) || !reader.bigEndian32(chunkSize) || chunkSize < 0)
        return false;
    const uint8_t* start = nullptr;
    if (!reader.bytes(static_cast<size_t>(chunkSize), start))
        return false;
    // The check comes before the copy, so a damaged chunk leaves `chunk` untouched; bytes after
    // the chunk are ignored.
    if (!processor_state::isComplete(start, static_cast<size_t>(chunkSize)))
        return false;
    chunk.assign(start, start + chunkSize);
    return true;
}

} // namespace scorchwire
