/*
 * Scans preset folders through POSIX directory calls. listPresetFolder lists and sorts one folder,
 * collectInto recurses under the depth, entry and file limits, and collectShippedPresetFiles
 * filters a second scan against the first. pathBelowFolder uses std::filesystem to map a save
 * target into another folder. Nothing is cached: every scan reads the disk again.
 */
#include "presets/PresetFolder.h"

#include "presets/PresetNames.h"

#include <algorithm>
#include <dirent.h>
#include <filesystem>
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
    // A listed DT_LNK is not DT_DIR, and lstat does not follow links, so a link is never recursed
    // into.
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat info {};
    const std::string path = folder + "/" + entry.d_name;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool inScanOrder(const PresetFolderEntry& a, const PresetFolderEntry& b)
{
    // Ties are broken by byte order, so "A" sorts before "a".
    const int folded = ::strcasecmp(a.name.c_str(), b.name.c_str());
    // Names that differ only in case keep a fixed order.
    return folded != 0 ? folded < 0 : a.name < b.name;
}

using FolderIdentity = std::pair<dev_t, ino_t>;

// A scanned path without its folder (scanned paths are the folder, "/" and the rest).
std::string relativeToScannedFolder(const std::string& folder, const std::string& path)
{
    // The leading "/" is kept: folder "/u" and path "/u/Drive/x.fxp" give "/Drive/x.fxp", the same
    // form the other folder yields. A path outside the folder comes back whole and matches
    // nothing.
    return path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
}

void collectInto(const std::string& folder, int depth, std::set<FolderIdentity>& visited,
                 std::vector<std::string>& paths)
{
    // A folder reached twice (a bind mount inside itself) is scanned once.
    struct stat info {};
    // The root is depth 0, so folders down to kMaxFolderDepth levels below it are scanned; folders
    // are told apart by device and inode.
    if (depth > kMaxFolderDepth || ::stat(folder.c_str(), &info) != 0
        || !visited.insert({info.st_dev, info.st_ino}).second)
        return;
    for (const PresetFolderEntry& entry : listPresetFolder(folder)) {
        // Once the limit is reached, each enclosing level also returns at its next entry, so the
        // whole scan stops.
        if (paths.size() >= kMaxPresetFiles)
            return;
        const std::string path = folder + "/" + entry.name;
        // A sub-folder's files go in at that sub-folder's sorted place.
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
        // Every entry read counts toward the limit, including ".", ".." and hidden ones.
        if (++listed > kMaxFolderEntries)
            break;
        if (entry->d_name[0] == '.')
            continue;
        entries.push_back({entry->d_name, isFolderEntry(folder, *entry)});
    }
    ::closedir(dir);
    // Sorting happens after the directory is closed.
    std::sort(entries.begin(), entries.end(), inScanOrder);
    return entries;
}

void collectPresetFiles(const std::string& folder, std::vector<std::string>& paths)
{
    std::set<FolderIdentity> visited;
    collectInto(folder, 0, visited, paths);
}

std::vector<std::string> collectShippedPresetFiles(const std::string& shippedFolder, const std::string& userFolder,
                                                   const std::vector<std::string>& userPresets)
{
    std::vector<std::string> shipped;
    if (shippedFolder.empty())
        return shipped;
    collectPresetFiles(shippedFolder, shipped);
    std::set<std::string> held;
    for (const std::string& path : userPresets)
        held.insert(relativeToScannedFolder(userFolder, path));
    // remove_if keeps the remaining shipped paths in scan order.
    shipped.erase(std::remove_if(shipped.begin(), shipped.end(),
                                 [&](const std::string& path) {
                                     return held.count(relativeToScannedFolder(shippedFolder, path)) != 0;
                                 }),
                  shipped.end());
    return shipped;
}

std::string pathBelowFolder(const std::string& folder, const std::string& path)
{
    namespace fs = std::filesystem;
    if (folder.empty() || path.empty())
        return {};
    std::error_code error;
    // weakly_canonical resolves links in the part that exists and normalises the rest, so a file
    // that does not exist yet still resolves.
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error)
        return {};
    const fs::path target = fs::weakly_canonical(path, error);
    if (error)
        return {};
    const fs::path below = target.lexically_relative(base);
    // Empty means no common root, "." means the folder itself, and a leading ".." means outside.
    // Folder /s and path /s/Drive/a.vstpreset give "Drive/a.vstpreset".
    if (below.empty() || below == "." || *below.begin() == "..")
        return {};
    return below.string();
}

} // namespace scorchwire
