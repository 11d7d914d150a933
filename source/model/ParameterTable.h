#pragma once

#include "model/ParameterIds.h"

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
    stringList,     // named entries: the algorithm table's names
    programChange,  // the program selector of the program list
};

// What a parameter does, which tells each side what to do with it.
enum class ParameterRole {
    chainControl,   // read by the signal chain each sample or block (filter, Punch, Absorption)
    selector,       // picks an entry of a table and cross-fades to it (filter type, algorithm)
    kernelControl,  // handed to the algorithm blocks at the start of the next block
    bypass,         // the processor copies its input instead of running the chain
    program,        // the program list's selector; the processor only stores it
    editorOnly,     // stored with the processor state but never heard (knob speed, settings tab)
};

struct ParameterSpec {
    int32_t id;
    const char* title;
    const char* units; // null: no units string at all
    int32_t stepCount;
    double defaultValue; // normalised; also the value a fresh processor starts with
    int32_t flags;
    ParameterKind kind;
    ParameterRole role;
};

// Indexed by parameter ID.
constexpr ParameterSpec kParameterTable[kNumParameters] = {
    {kCutoff, "cutoff", "", 0, 0.5, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::chainControl},
    {kResonance, "resonance", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::chainControl},
    {kEnvelope, "envelope", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::chainControl},
    {kFilterType, "filtertype", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::selector},
    {kDistoSelect, "Disto Select", "", kNumAlgorithms - 1, 0.0, kFlagCanAutomate, ParameterKind::stringList, ParameterRole::selector},
    {kDistoParam1, "Disto Param1", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::kernelControl},
    {kDistoParam2, "Disto Param2", "", 0, 0.5, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::kernelControl},
    {kAbsorption, "Absorption", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::chainControl},
    {kPunch, "Punch", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::chainControl},
    {kQuadLowDrive, "qfuzzeldrive", "", 0, 0.5, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::kernelControl},
    {kQuadLowMidDrive, "qfuzzelmdrive", "", 0, 0.5, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::kernelControl},
    {kQuadHighMidDrive, "qfuzzehmdrive", "", 0, 0.5, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::kernelControl},
    {kQuadHighDrive, "qfuzzehdrive", "", 0, 0.5, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::kernelControl},
    {kProgramChange, "Factory Presets", nullptr, 0, 0.0, kFlagList | kFlagProgramChange, ParameterKind::programChange, ParameterRole::program},
    {kBypass, "Bypass", nullptr, 1, 0.0, kFlagCanAutomate | kFlagBypass, ParameterKind::continuous, ParameterRole::bypass},
    {kKnobSpeed, "knob speed", "", 0, 0.0, kFlagCanAutomate, ParameterKind::continuous, ParameterRole::editorOnly},
    {kSettingsTab, "SettingsTab", "", 0, 0.0, kFlagReadOnly | kFlagHidden, ParameterKind::continuous, ParameterRole::editorOnly},
};

static_assert(isIndexedById(kParameterTable), "the table is indexed by parameter ID");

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
