/*
 * Helpers that turn a preset path into a display name, replace characters that file names refuse,
 * and test suffixes of paths.
 */
#include "presets/PresetNames.h"

#include <cstring>

namespace scorchwire {

namespace {

constexpr const char* kForbiddenNameCharacters = "\"*/:<>?\\|";
constexpr const char* kVstPresetExtension = "vstpreset";

} // namespace

std::string presetBaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    // A path that ends in a separator gives an empty name. Only the text from the last dot on is
    // cut, so "Lead.v2.vstpreset" becomes "Lead.v2".
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

std::string sanitizePresetName(const std::string& name)
{
    std::string result = name;
    for (char& c : result)
        if (c != '\0' && std::strchr(kForbiddenNameCharacters, c))
            c = ' ';
    return result;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size()
        && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool hasVstPresetExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && path.compare(dot + 1, std::string::npos, kVstPresetExtension) == 0;
}

} // namespace scorchwire
