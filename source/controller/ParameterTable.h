#pragma once

#include "controller/ParameterIds.h"

#include <cstdint>

// The parameter set as the host sees it: titles, step counts, defaults, flags and list entries.
// Plain data, so that controller, engine, editor and render tool share one table.
namespace scorchwire {

// Bit values equal to the VST 3 ParameterInfo flags.
constexpr int32_t kFlagCanAutomate = 1;
constexpr int32_t kFlagReadOnly = 2;
constexpr int32_t kFlagList = 8;
constexpr int32_t kFlagHidden = 16;
constexpr int32_t kFlagProgramChange = 0x8000;
constexpr int32_t kFlagBypass = 0x10000;

enum class ParameterKind {
    continuous,     // a plain normalised value
    stringList,     // named entries, see listEntries
    programChange,  // the program selector of the program list
};

struct ParameterSpec {
    int32_t id;
    const char* title;
    const char* units; // null: no units string at all
    int32_t stepCount;
    double defaultValue; // normalised
    int32_t flags;
    ParameterKind kind;
};

constexpr const char* kAlgorithmNames[kNumAlgorithms] = {
    "Overdrive", "Clip Inferno", "Hot Valve", "Ultracrunch", "Bit Reducer",
    "TurboFuzz", "RageClip",     "Brutal Bill", "Quadrafuzz",
};

// The pre-filter types as the editor's menu names them.
constexpr int32_t kNumFilterTypes = 5;
constexpr const char* kFilterTypeNames[kNumFilterTypes] = {"No Filter", "Lowpass", "Hipass", "Bandpass", "Lowpass2"};

// Indexed by parameter ID.
constexpr ParameterSpec kParameterTable[kNumParameters] = {
    {kCutoff, "cutoff", "", 0, 0.5, kFlagCanAutomate, ParameterKind::continuous},
    {kResonance, "resonance", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous},
    {kEnvelope, "envelope", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous},
    {kFilterType, "filtertype", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous},
    {kDistoSelect, "Disto Select", "", kNumAlgorithms - 1, 0.0, kFlagCanAutomate, ParameterKind::stringList},
    {kDistoParam1, "Disto Param1", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous},
    {kDistoParam2, "Disto Param2", "", 0, 0.5, kFlagCanAutomate, ParameterKind::continuous},
    {kAbsorption, "Absorption", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous},
    {kPunch, "Punch", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous},
    {kQuadLowDrive, "qfuzzeldrive", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous},
    {kQuadLowMidDrive, "qfuzzelmdrive", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous},
    {kQuadHighMidDrive, "qfuzzehmdrive", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous},
    {kQuadHighDrive, "qfuzzehdrive", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous},
    {kProgramChange, "Factory Presets", nullptr, 0, 0.0, kFlagList | kFlagProgramChange, ParameterKind::programChange},
    {kBypass, "Bypass", nullptr, 1, 0.0, kFlagCanAutomate | kFlagBypass, ParameterKind::continuous},
    {kKnobSpeed, "knob speed", "", 0, 1.0, kFlagCanAutomate, ParameterKind::continuous},
    {kSettingsTab, "SettingsTab", "", 0, 0.0, kFlagReadOnly | kFlagHidden, ParameterKind::continuous},
};

// The order in which the parameters are registered, which is the index order hosts see.
constexpr int32_t kRegistrationOrder[kNumParameters] = {
    kCutoff,        kResonance,       kEnvelope,         kFilterType,    kDistoSelect, kDistoParam1,
    kDistoParam2,   kAbsorption,      kPunch,            kQuadLowDrive,  kQuadLowMidDrive,
    kQuadHighMidDrive, kQuadHighDrive, kKnobSpeed,       kSettingsTab,   kProgramChange, kBypass,
};

// The one unit and the program list.
constexpr int32_t kRootUnitId = 0;
constexpr const char* kRootUnitName = "Root";
constexpr int32_t kProgramListId = kProgramChange;
constexpr const char* kProgramListName = "Factory Presets";
// The name that the program list info reports, which differs from the list's own name.
constexpr const char* kProgramListInfoName = "Presets";
constexpr const char* kDefaultProgramName = "Default";

} // namespace scorchwire
