/*
 * Keeps the plug-in's settings file on disk. It creates the file's folder and an empty file,
 * converts the view size between text and number independently of the locale, and reads or merges
 * values through an IniFile loaded from settingsFilePath(). Every read and store loads the whole
 * file again, so a store writes back whatever the file held at that moment plus its two values.
 */
#include "settings/SettingsFile.h"

#include "settings/AppSupportFolder.h"
#include "settings/IniFile.h"
#include "settings/IniLine.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>

namespace scorchwire {

namespace {

constexpr int kViewSizeDecimals = 6;

bool isFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool makeSettingsFolder()
{
    const std::string folder = settingsFolder();
    // Creates each ancestor in turn, starting the search at index 1 so that a leading '/' yields
    // no empty path; e.g. "/a/b/c" tries "/a" and "/a/b", then "/a/b/c" is made below. Failures
    // such as an already existing folder are ignored; only the final isFolder check decides the
    // result.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0777);
    ::mkdir(folder.c_str(), 0777);
    return isFolder(folder);
}

void ensureSettingsFileExists()
{
    const std::string path = settingsFilePath();
    if (std::FILE* existing = std::fopen(path.c_str(), "rb")) {
        std::fclose(existing);
        return;
    }
    makeSettingsFolder();
    // "x": an existing file that merely cannot be read is left alone rather than emptied.
    if (std::FILE* created = std::fopen(path.c_str(), "wbx"))
        std::fclose(created);
}

bool parseViewSize(const std::string& text, double& viewSize)
{
    const std::string number = trimIni(text);
    const char* first = number.data();
    const char* last = first + number.size();
    // from_chars accepts no leading '+', so one is skipped to allow text such as "+0.5".
    if (first != last && *first == '+')
        ++first;
    double parsed = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, parsed, std::chars_format::general);
    // The negated range test also rejects NaN, which compares false both ways; text after the
    // number is accepted because result.ptr is not compared with last.
    if (result.ec != std::errc() || !(parsed >= 0.0 && parsed <= 1.0))
        return false;
    viewSize = parsed;
    return true;
}

std::string formatViewSize(double viewSize)
{
    char buffer[512];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, viewSize, std::chars_format::fixed, kViewSizeDecimals);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

bool readStoredViewSize(double& viewSize)
{
    IniFile settings;
    settings.load(settingsFilePath());
    const IniSection* plugin = settings.find(kSettingsPluginSection);
    const std::string* text = plugin ? plugin->find(kSettingsResizeKey) : nullptr;
    return text && parseViewSize(*text, viewSize);
}

bool storeEditorSettings(double viewSize, const std::string& colorText)
{
    makeSettingsFolder();
    const std::string path = settingsFilePath();
    IniFile settings;
    settings.load(path);
    settings.section(kSettingsPluginSection).value(kSettingsResizeKey) = formatViewSize(viewSize);
    settings.section(kSettingsPluginUiSection).value(kSettingsColorKey) = colorText;
    return settings.save(IniTarget{path, false});
}

} // namespace scorchwire
