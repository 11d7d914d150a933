#include "presets/PresetFolder.h"

#include "presets/PresetNames.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <utility>
#include <strings.h>
#include <sys/stat.h>

namespace scorchwire {

namespace {

constexpr const char* kVstPresetSuffix = ".vstpreset";
constexpr const char* kFxpSuffix = ".fxp";

// The listing type decides; where the file system gives none, lstat does, so that a symbolic
// link still counts as a file.
bool isFolderEntry(const std::string& folder, const dirent& entry)
{
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat info {};
    const std::string path = folder + "/" + entry.d_name;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool inScanOrder(const PresetFolderEntry& a, const PresetFolderEntry& b)
{
    const int folded = ::strcasecmp(a.name.c_str(), b.name.c_str());
    // Names that differ only in case keep a fixed order.
    return folded != 0 ? folded < 0 : a.name < b.name;
}

using FolderIdentity = std::pair<dev_t, ino_t>;

void collectInto(const std::string& folder, int depth, std::set<FolderIdentity>& visited,
                 std::vector<std::string>& paths)
{
    // A folder reached twice (a bind mount inside itself) is scanned once.
    struct stat info {};
    if (depth > kMaxFolderDepth || ::stat(folder.c_str(), &info) != 0
        || !visited.insert({info.st_dev, info.st_ino}).second)
        return;
    for (const PresetFolderEntry& entry : listPresetFolder(folder)) {
        if (paths.size() >= kMaxPresetFiles)
            return;
        const std::string path = folder + "/" + entry.name;
        if (entry.isFolder)
            collectInto(path, depth + 1, visited, paths);
        else if (isPresetFileName(entry.name))
            paths.push_back(path);
    }
}

} // namespace

bool isPresetFileName(const std::string& name)
{
    return endsWith(name, kVstPresetSuffix) || endsWith(name, kFxpSuffix);
}

std::vector<PresetFolderEntry> listPresetFolder(const std::string& folder)
{
    std::vector<PresetFolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return entries;
    size_t listed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (++listed > kMaxFolderEntries)
            break;
        if (entry->d_name[0] == '.')
            continue;
        entries.push_back({entry->d_name, isFolderEntry(folder, *entry)});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), inScanOrder);
    return entries;
}

void collectPresetFiles(const std::string& folder, std::vector<std::string>& paths)
{
    std::set<FolderIdentity> visited;
    collectInto(folder, 0, visited, paths);
}

} // namespace scorchwire
