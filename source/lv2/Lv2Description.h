#pragma once

#include "model/ParameterIds.h"
#include "model/ParameterTable.h"

#include <cstdint>

// What the LV2 bundle's Turtle says and the LV2 shell relies on: the plug-ins' URIs, the ports in
// index order and the key of the state. The Turtle generator and the shell both read it from
// here, so the two cannot drift apart.
namespace scorchwire::lv2 {

constexpr const char* kBundleName = "Scorchwire.lv2";
constexpr const char* kBinaryName = "Scorchwire.so";
constexpr const char* kPluginTurtle = "Scorchwire.ttl";
constexpr const char* kPresetTurtle = "presets.ttl";

constexpr const char* kBaseUri = "https://hexafonics.example.org/scorchwire/lv2";
// The processor-state bytes, the same bytes the VST 3 plug-in keeps in hosts' projects.
constexpr const char* kStateKeyUri = "https://hexafonics.example.org/scorchwire/lv2#processorState";
constexpr const char* kPresetBaseUri = "https://hexafonics.example.org/scorchwire/lv2/presets#";

// The two plug-ins: the layouts the VST 3 plug-in accepts, stereo and mono in and out.
struct Variant {
    const char* uri;
    const char* name;
    int32_t channels;
};
constexpr Variant kVariants[] = {
    {"https://hexafonics.example.org/scorchwire/lv2/stereo", "Scorchwire", 2},
    {"https://hexafonics.example.org/scorchwire/lv2/mono", "Scorchwire Mono", 1},
};
constexpr int32_t kNumVariants = 2;

// One control input per parameter that a host automates, in this index order; the audio ports
// follow them (inputs, then outputs), so the controls have the same indices in both variants.
// Symbols are what hosts store in sessions and presets: they never change.
struct ControlPort {
    int32_t parameter;
    const char* symbol;
};
constexpr ControlPort kControlPorts[] = {
    {kCutoff, "cutoff"},
    {kResonance, "resonance"},
    {kEnvelope, "envelope"},
    {kFilterType, "filter_type"},
    {kDistoSelect, "distortion"},
    {kDistoParam1, "drive"},
    {kDistoParam2, "param2"},
    {kAbsorption, "absorption"},
    {kPunch, "punch"},
    {kQuadLowDrive, "low_band"},
    {kQuadLowMidDrive, "lo_mid_band"},
    {kQuadHighMidDrive, "hi_mid_band"},
    {kQuadHighDrive, "hi_band"},
    // Offered with the designation lv2:enabled, whose 1 means processing: the inverse of "Bypass".
    {kBypass, "enabled"},
};
constexpr uint32_t kNumControlPorts = sizeof(kControlPorts) / sizeof(kControlPorts[0]);

constexpr uint32_t audioInputPort(int32_t channel)
{
    return kNumControlPorts + static_cast<uint32_t>(channel);
}
constexpr uint32_t audioOutputPort(int32_t channels, int32_t channel)
{
    return kNumControlPorts + static_cast<uint32_t>(channels + channel);
}
constexpr uint32_t portCount(int32_t channels)
{
    return kNumControlPorts + 2 * static_cast<uint32_t>(channels);
}

// Every parameter except the program selector and the editor-only values has a port, once.
constexpr bool hasPort(int32_t id)
{
    return kParameterTable[id].role != ParameterRole::program
        && kParameterTable[id].role != ParameterRole::editorOnly;
}
constexpr bool portsCoverTheAutomatedParameters()
{
    for (int32_t id = 0; id < kNumParameters; ++id) {
        int32_t ports = 0;
        for (const ControlPort& port : kControlPorts)
            ports += port.parameter == id ? 1 : 0;
        if (ports != (hasPort(id) ? 1 : 0))
            return false;
    }
    return true;
}
static_assert(portsCoverTheAutomatedParameters(), "one control port per automated parameter");

// A port's value from the parameter's normalised value and back: the same number, except for the
// enabled port, which is 1 - "Bypass". Exact for the values 0 and 1 that hosts send it.
constexpr double portValue(int32_t parameter, double normalised)
{
    return parameter == kBypass ? 1.0 - normalised : normalised;
}
constexpr double parameterValue(int32_t parameter, double port)
{
    return parameter == kBypass ? 1.0 - port : port;
}

} // namespace scorchwire::lv2
