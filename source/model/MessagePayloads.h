#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The byte layouts that messages between processor and controller carry, apart from the
// processor state (model/ProcessorState.h). Plain data: no plug-in format involved.
namespace scorchwire::msg {

// The most scope samples one "AudioData" message carries: one ring's worth of signed bytes.
constexpr int32_t kMaxScopeBytes = 16384;

// One received MIDI note as "MidiNote" carries it: four little-endian int32.
struct NoteRecord {
    int32_t type; // 1 = note on, 2 = note off
    int32_t pitch;
    int32_t sampleOffset;
    int32_t velocity; // velocity * 127, truncated
};
static_assert(sizeof(NoteRecord) == 16, "NoteRecord travels as 16 bytes");

// The two output peaks of "processmastervumeter": two little-endian floats, left first.
struct MeterLevels {
    float left = 0.0f;
    float right = 0.0f;
};
constexpr size_t kMeterLevelsBytes = 8;
void encode(const MeterLevels& levels, uint8_t (&bytes)[kMeterLevelsBytes]);
// False unless the payload is exactly kMeterLevelsBytes long.
bool decode(const uint8_t* bytes, size_t size, MeterLevels& levels);

// A preset name payload: its text ends at the first NUL or at the end of the payload.
std::string_view textUpToNul(const uint8_t* bytes, size_t size);

// Preset indices travel as int64 attributes of which the low 32 bits count.
constexpr int32_t presetIndexFromAttribute(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xffffffffu));
}

} // namespace scorchwire::msg
