/*
 * Builds the per-user folder paths for settings and presets from the environment. It falls back to
 * a fixed system folder when neither variable holds an absolute path.
 */
#include "settings/AppSupportFolder.h"

#include <cstdlib>

namespace scorchwire {

namespace {

constexpr const char* kFallbackFolder = "/Library/Application Support";
constexpr const char* kPluginSubfolder = "/Hexafonics/Scorchwire";
constexpr const char* kSettingsFileName = "/Scorchwire.conf";
constexpr const char* kPresetSubfolder = "/Presets";

bool isAbsolutePath(const char* path)
{
    // A relative or empty value, such as HOME=home, is ignored, so every returned folder begins
    // with "/".
    return path != nullptr && path[0] == '/';
}

} // namespace

std::string appSupportFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (isAbsolutePath(dataHome))
        return dataHome;
    const char* home = std::getenv("HOME");
    // With XDG_DATA_HOME unset and HOME=/home/u, this gives /home/u/.local/share.
    if (isAbsolutePath(home))
        return std::string(home) + "/.local/share";
    return kFallbackFolder;
}

std::string settingsFolder()
{
    return appSupportFolder() + kPluginSubfolder;
}

std::string settingsFilePath()
{
    return settingsFolder() + kSettingsFileName;
}

std::string presetFolder()
{
    return settingsFolder() + kPresetSubfolder;
}

} // namespace scorchwire
