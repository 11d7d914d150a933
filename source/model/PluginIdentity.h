#pragma once

#include "ScorchwireVersion.h"

#include <cstdint>

// Who the plug-in is to hosts and files: vendor, names, version, category, class IDs and its
// four-character code.
namespace scorchwire {

constexpr const char* kVendor = "Hexafonics";
constexpr const char* kVendorUrl = "https://hexafonics.example.org/scorchwire";
constexpr const char* kVendorEmail = "mailto:support@hexafonics.example.org";
constexpr const char* kProcessorName = "Scorchwire";
constexpr const char* kControllerName = "ScorchwireController";
constexpr const char* kSdkVersionString = "VST 3.7.3";
constexpr const char* kSubCategories = "Fx";
// The plug-in's four-character code, also its ID inside .fxp/.fxb files.
constexpr const char* kPluginCode = "scwr";

// Class IDs as four 32-bit words: "VST"/"VSE" + the plug-in code "scwr" + the first nine letters
// of "Scorchwire", taken as big-endian words.
constexpr uint32_t kProcessorClassWords[4] = {0x56535473, 0x63777253, 0x636F7263, 0x68776972};
constexpr uint32_t kControllerClassWords[4] = {0x56534573, 0x63777253, 0x636F7263, 0x68776972};

} // namespace scorchwire
