#pragma once

#include <string>

namespace scorchwire {

// The machine's application-data folder for this user: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share, else "/Library/Application Support". Read anew on every call.
std::string appSupportFolder();

// The plug-in's folder below it, which holds the settings file.
std::string settingsFolder();
std::string settingsFilePath();
std::string presetFolder();

} // namespace scorchwire
