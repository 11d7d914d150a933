/*
 * Checks a processor state's size without decoding its values: it reads the version and the count,
 * then only measures the bytes that remain.
 */
#include "presets/ProcessorStateCheck.h"

#include "model/ParameterIds.h"
#include "presets/ByteReader.h"

#include <algorithm>

namespace scorchwire {

namespace {

constexpr size_t kValueBytes = 8;

} // namespace

bool isCompleteProcessorState(const uint8_t* bytes, size_t size)
{
    ByteReader reader(bytes, size);
    int32_t version = 0;
    int32_t count = 0;
    if (!reader.littleEndian32(version) || !reader.littleEndian32(count))
        return false;
    // A negative count needs no values, and a larger one is held to the parameter count.
    const size_t used = static_cast<size_t>(std::clamp<int32_t>(count, 0, kNumParameters));
    return reader.remaining() >= used * kValueBytes;
}

} // namespace scorchwire
