#pragma once

// Message IDs and attribute keys exchanged between processor and controller.
namespace scorchwire::msg {

constexpr const char* kBinaryMessage = "BinaryMessage";
constexpr const char* kIntMessage = "IntMessage";

// Processor -> controller.
constexpr const char* kAudioData = "AudioData";
constexpr const char* kMasterVuMeter = "processmastervumeter";
constexpr const char* kMidiNote = "MidiNote";
constexpr const char* kAskPresonus = "askpresonus";
constexpr const char* kSendPresetName = "sendpresetname";
constexpr const char* kSendCurrentPresetIndex = "sendcurrentpresetindex";
constexpr const char* kCopyComponentChunk = "copycomponentchunk";

// Editor (through the controller) -> processor.
constexpr const char* kGetPresetName = "getpresetname";
constexpr const char* kGetCurrentPresetIndex = "getcurrentpresetindex";
constexpr const char* kSaveCurrentPresetIndex = "savecurrentpresetindex";
constexpr const char* kGetChunk = "getchunk";
constexpr const char* kLoadVst3Preset = "LoadVST3Preset";
constexpr const char* kChangePresetName = "changepresetname";
constexpr const char* kSetChunkVst2 = "setchunkvst2";
constexpr const char* kLoadPreset = "loadpreset";

// Accepted by the controller from any sender.
constexpr const char* kIsNks = "isNKS";

} // namespace scorchwire::msg
