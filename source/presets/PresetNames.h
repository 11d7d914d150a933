#pragma once

#include <string>

namespace scorchwire {

// The file name of a path without its folder and without the text from its last "." on (the
// whole name when it has no "."). Both "/" and "\" separate folders.
std::string presetBaseName(const std::string& path);

// The name with every character that file systems refuse in file names (" * / : < > ? \ |)
// replaced by a space; nothing is trimmed.
std::string sanitizePresetName(const std::string& name);

// Case-sensitive suffix test, as the preset folder and the loaders use it.
bool endsWith(const std::string& text, const std::string& suffix);

// True when the text after the path's last "." is exactly "vstpreset" (dialogs and drops).
bool hasVstPresetExtension(const std::string& path);

} // namespace scorchwire
