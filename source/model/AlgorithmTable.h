#pragma once

#include "model/ParameterIds.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace scorchwire {

// How the engine turns a normalised control into the value an algorithm block receives.
enum class ControlMapping {
    none,           // the algorithm has no use for the control
    direct,         // the normalised value as it is
    halfToFull,     // 0.5 v + 0.5: the lower half of the block's range is never used
};

// One entry per value of "Disto Select", in list order: what the host's list, the editor and the
// engine need to know of an algorithm.
struct AlgorithmInfo {
    Algorithm id;
    const char* name;         // the entry of the host's list and of the editor's menu
    const char* param2Label;  // the editor's label of the second knob ("Disto Param2")
    bool oversampled;         // run by the engine at four times the host rate
    ControlMapping param1;    // "Disto Param1", the drive
    ControlMapping param2;    // "Disto Param2"
    bool bandDrives;          // takes the four band drives (parameters 9 ... 12)
};

constexpr AlgorithmInfo kAlgorithmTable[kNumAlgorithms] = {
    {kOverdrive, "Overdrive", "DRY/WET", false, ControlMapping::direct, ControlMapping::direct, false},
    {kClipInferno, "Clip Inferno", "SCREAM", true, ControlMapping::direct, ControlMapping::direct, false},
    {kHotValve, "Hot Valve", "DRY/WET", true, ControlMapping::direct, ControlMapping::direct, false},
    {kUltracrunch, "Ultracrunch", "THRSHLD", true, ControlMapping::direct, ControlMapping::direct, false},
    {kBitReducer, "Bit Reducer", "DRY/WET", false, ControlMapping::direct, ControlMapping::direct, false},
    {kTurboFuzz, "TurboFuzz", "GAIN", false, ControlMapping::direct, ControlMapping::direct, false},
    {kRageClip, "RageClip", "TUNE", true, ControlMapping::direct, ControlMapping::direct, false},
    {kBrutalBill, "Brutal Bill", "TUNE", false, ControlMapping::direct, ControlMapping::direct, false},
    {kQuadrafuzz, "Quadrafuzz", "N/A", false, ControlMapping::halfToFull, ControlMapping::none, true},
};

static_assert(isIndexedById(kAlgorithmTable), "the table is indexed by the list value");

// The names alone, in list order, for menus built from plain text arrays.
constexpr std::array<const char*, kNumAlgorithms> algorithmNames()
{
    std::array<const char*, kNumAlgorithms> names{};
    for (int32_t i = 0; i < kNumAlgorithms; ++i)
        names[static_cast<size_t>(i)] = kAlgorithmTable[i].name;
    return names;
}
inline constexpr std::array<const char*, kNumAlgorithms> kAlgorithmNames = algorithmNames();

constexpr float mapControl(ControlMapping mapping, float normalised)
{
    switch (mapping) {
    case ControlMapping::direct: return normalised;
    case ControlMapping::halfToFull: return static_cast<float>(0.5 * normalised + 0.5);
    case ControlMapping::none: break;
    }
    return 0.0f;
}

} // namespace scorchwire
