/*
 * A bounds-checked cursor over a borrowed byte range that must outlive the reader. Because a
 * failed read never moves the position, callers chain reads with || and stop at the first failure.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace scorchwire {

// Reads fields from a byte range that comes from outside (a preset file). Every read checks the
// remaining length first; a failed read leaves the position unchanged.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    size_t position() const { return pos; }
    size_t remaining() const { return size - pos; }

    bool seek(uint64_t offset)
    {
        // An offset equal to size is allowed and leaves nothing to read.
        if (offset > size)
            return false;
        pos = static_cast<size_t>(offset);
        return true;
    }

    bool skip(size_t count)
    {
        if (count > remaining())
            return false;
        pos += count;
        return true;
    }

    bool matches(const char* fourCharacters)
    {
        if (remaining() < 4 || std::memcmp(data + pos, fourCharacters, 4) != 0)
            return false;
        pos += 4;
        return true;
    }

    // start points into the borrowed data, not into a copy.
    bool bytes(size_t count, const uint8_t*& start)
    {
        if (count > remaining())
            return false;
        start = data + pos;
        pos += count;
        return true;
    }

    bool littleEndian32(int32_t& value) { return integer(4, false, value); }
    bool littleEndian64(int64_t& value) { return integer(8, false, value); }
    bool bigEndian32(int32_t& value) { return integer(4, true, value); }

private:
    // Big-endian reads take bytes in order, while little-endian reads walk back from the last
    // byte. Bytes 00 00 01 02 give 258 big-endian and 0x02010000 little-endian.
    template <typename T>
    bool integer(size_t width, bool bigEndian, T& value)
    {
        if (remaining() < width)
            return false;
        uint64_t bits = 0;
        for (size_t i = 0; i < width; ++i) {
            const size_t index = bigEndian ? i : width - 1 - i;
            bits = (bits << 8) | data[pos + index];
        }
        pos += width;
        // Only the low bits fit in an int32_t, so a set top bit gives a negative value.
        value = static_cast<T>(bits);
        return true;
    }

    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

} // namespace scorchwire
