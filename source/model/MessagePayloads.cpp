/*
 * Converts the meter levels to and from two little-endian floats, whatever the host's byte order.
 * Also extracts a preset name's text from a payload whose size is known but which may lack a
 * terminating NUL.
 */
#include "model/MessagePayloads.h"

#include <cstring>

namespace scorchwire::msg {

namespace {

// The float's bits are copied into an integer, then written lowest byte first, so the layout does
// not depend on the machine.
void encodeFloat(float value, uint8_t* bytes)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// This is the inverse of encodeFloat: the bytes are put together lowest first, and the bits are
// copied back into a float.
float decodeFloat(const uint8_t* bytes)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

// Left goes in bytes 0 to 3 and right in bytes 4 to 7, which decode reads back in the same order.
void encode(const MeterLevels& levels, uint8_t (&bytes)[kMeterLevelsBytes])
{
    encodeFloat(levels.left, bytes);
    encodeFloat(levels.right, bytes + 4);
}

bool decode(const uint8_t* bytes, size_t size, MeterLevels& levels)
{
    // Any size other than exactly eight bytes is rejected, and levels is left unchanged.
    if (!bytes || size != kMeterLevelsBytes)
        return false;
    levels.left = decodeFloat(bytes);
    levels.right = decodeFloat(bytes + 4);
    return true;
}

std::string_view textUpToNul(const uint8_t* bytes, size_t size)
{
    if (!bytes || size == 0)
        return {};
    const char* text = reinterpret_cast<const char*>(bytes);
    // strnlen never reads past size, so a payload with no NUL yields all of its bytes. For
    // example, "Ab\0c" with size 4 yields "Ab".
    return std::string_view(text, strnlen(text, size));
}

} // namespace scorchwire::msg
