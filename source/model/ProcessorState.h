#pragma once

#include "model/ParameterIds.h"

#include <cstddef>
#include <cstdint>

namespace scorchwire {

// The processor state: the bytes hosts keep in their projects, presets carry as their component
// chunk and the "copycomponentchunk" answer carries. Little-endian, field by field:
//   int32 version (1), int32 value count (17), the values as doubles in parameter-ID order,
//   one length byte and that many bytes of the preset name (at most 127).
// This is the one reader and writer of that layout.
namespace processor_state {

constexpr int32_t kVersion = 1;
constexpr int32_t kHeaderBytes = 8;
constexpr int32_t kValueBytes = 8;
constexpr int32_t kMaxNameBytes = 127;
constexpr int32_t kMaxBytes = kHeaderBytes + kValueBytes * kNumParameters + 1 + kMaxNameBytes;

// What a reader finds in state bytes. Nothing is allocated: the name points into the bytes.
struct Contents {
    bool hasHeader = false;  // version and count present
    int32_t announced = 0;   // the count field as it stands
    int32_t valueCount = 0;  // complete values present, from ID 0 on (at most kNumParameters)
    // Every value the count announces (at most kNumParameters) is present; a state that stops
    // earlier was cut short.
    bool complete = false;
    double values[kNumParameters] = {};
    // The preset name when a length byte of 1 ... 127 and all its bytes follow the announced
    // values; null otherwise.
    const char* name = nullptr;
    int32_t nameLength = 0;
};

Contents read(const uint8_t* bytes, size_t size);

// True when the bytes hold a state that can be read to its end: the header and every value it
// announces. A preset whose state stops earlier is damaged and is refused before anything changes.
inline bool isComplete(const uint8_t* bytes, size_t size)
{
    return read(bytes, size).complete;
}

// True for exactly what write() produces: every parameter's value, a name length of at most
// kMaxNameBytes, that many name bytes and nothing after them.
bool isWellFormed(const uint8_t* bytes, size_t size);

// Writes the state into dest, which holds kMaxBytes; a name longer than kMaxNameBytes is cut
// there. Returns the number of bytes written.
int32_t write(const double (&values)[kNumParameters], const char* name, size_t nameLength, uint8_t* dest);

} // namespace processor_state
} // namespace scorchwire
