#pragma once

#include "ScorchwireVersion.h"

#include "pluginterfaces/base/funknown.h"

namespace scorchwire {

// Class IDs: "VST"/"VSE" + the plug-in code "scwr" + the first nine letters of "Scorchwire",
// taken as four big-endian words.
extern const Steinberg::FUID kProcessorUID;
extern const Steinberg::FUID kControllerUID;

constexpr const char* kVendor = "Hexafonics";
constexpr const char* kVendorUrl = "https://hexafonics.example.org/scorchwire";
constexpr const char* kVendorEmail = "mailto:support@hexafonics.example.org";
constexpr const char* kProcessorName = "Scorchwire";
constexpr const char* kControllerName = "ScorchwireController";
constexpr const char* kSdkVersionString = "VST 3.7.3";
constexpr const char* kSubCategories = "Fx";
// The plug-in's four-character code, also its ID inside .fxp/.fxb files.
constexpr const char* kPluginCode = "scwr";

} // namespace scorchwire
