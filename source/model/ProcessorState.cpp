/*
 * Converts the processor state between its byte layout and a Contents view, byte by byte in
 * little-endian order whatever the machine's own order. read() takes whatever prefix of a state is
 * present and records how much it found. isWellFormed() and isComplete() judge a buffer through
 * read(). write() emits the full layout, which isWellFormed() accepts.
 */
#include "model/ProcessorState.h"

#include <algorithm>
#include <cstring>

namespace scorchwire::processor_state {

namespace {

// Byte i is shifted by 8 × i, so the first byte is the least significant: 01 00 00 00 gives 1, and
// FF FF FF FF gives -1 once cast to signed.
int32_t readInt32(const uint8_t* p)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

// The 64 bits are assembled the same way and then copied into a double with memcpy, so the bit
// pattern is kept as it is.
double readDouble(const uint8_t* p)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(p[i]) << (8 * i);
    double v = 0;
    std::memcpy(&v, &u, sizeof(v));
    return v;
}

void writeInt32(uint8_t* p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}

void writeDouble(uint8_t* p, double v)
{
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof(u));
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}

} // namespace

Contents read(const uint8_t* bytes, size_t size)
{
    Contents contents;
    // Fewer than 8 bytes, or null, gives an empty Contents with hasHeader false.
    if (!bytes || size < static_cast<size_t>(kHeaderBytes))
        return contents;
    contents.hasHeader = true;
    // The count sits at offset 4; the version at offset 0 is not checked here.
    const int32_t count = readInt32(bytes + 4);
    contents.announced = count;
    // A count of zero or less announces nothing, and a count above kNumParameters is held to it.
    const int32_t announced = count <= 0 ? 0 : std::min(count, kNumParameters);
    // Only whole doubles count: 8 + 8 × 5 + 3 bytes leave room for 5 values.
    const size_t valueSpace = (size - kHeaderBytes) / kValueBytes;
    contents.valueCount = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(announced), valueSpace));
    // With 17 announced and room for 5, valueCount is 5 and complete is false; a count of 0 is
    // complete with no values.
    contents.complete = contents.valueCount == announced;
    for (int32_t i = 0; i < contents.valueCount; ++i)
        contents.values[i] = readDouble(bytes + kHeaderBytes + kValueBytes * i);

    // The name follows the announced values, whether or not they are all there.
    const size_t lengthAt = static_cast<size_t>(kHeaderBytes + kValueBytes * announced);
    // No name when the announced values reach the end of the buffer, or the state stops before the
    // length byte.
    if (lengthAt >= size)
        return contents;
    // A length byte of 128 or more is taken as negative, which announces no name.
    const int8_t length = static_cast<int8_t>(bytes[lengthAt]);
    if (length < 1 || lengthAt + 1 + static_cast<size_t>(length) > size)
        return contents;
    // The name is not null-terminated; nameLength bounds it, and it is valid only while bytes is.
    contents.name = reinterpret_cast<const char*>(bytes + lengthAt + 1);
    contents.nameLength = length;
    return contents;
}

bool isWellFormed(const uint8_t* bytes, size_t size)
{
    constexpr size_t kNameLengthAt = kHeaderBytes + kValueBytes * kNumParameters;
    const Contents contents = read(bytes, size);
    if (contents.announced != kNumParameters || !contents.complete || size <= kNameLengthAt)
        return false;
    // Read unsigned here, so a length byte of 128 or more fails the kMaxNameBytes test rather than
    // meaning no name.
    const size_t nameLength = bytes[kNameLengthAt];
    // Trailing bytes are refused; a length of 0 with nothing after it is well formed.
    return nameLength <= static_cast<size_t>(kMaxNameBytes) && size == kNameLengthAt + 1 + nameLength;
}

int32_t write(const double (&values)[kNumParameters], const char* name, size_t nameLength, uint8_t* dest)
{
    writeInt32(dest, kVersion);
    writeInt32(dest + 4, kNumParameters);
    uint8_t* p = dest + kHeaderBytes;
    for (double value : values) {
        writeDouble(p, value);
        p += kValueBytes;
    }
    // A longer name is cut to kMaxNameBytes, so at most kMaxBytes are written.
    const size_t length = std::min(nameLength, static_cast<size_t>(kMaxNameBytes));
    *p++ = static_cast<uint8_t>(length);
    if (length > 0)
        std::memcpy(p, name, length);
    p += length;
    return static_cast<int32_t>(p - dest);
}

} // namespace scorchwire::processor_state
