#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace scorchwire {

// Limits that keep a scan of a hostile or broken folder short: folders nested deeper than this,
// entries of one folder beyond the first kMaxFolderEntries it lists, and files beyond
// kMaxPresetFiles are left out.
constexpr int kMaxFolderDepth = 16;
constexpr size_t kMaxFolderEntries = 20000;
constexpr size_t kMaxPresetFiles = 20000;

// Appends the full paths of the preset files under `folder` to `paths`, in menu order: each
// folder's entries sorted by name without regard to case, entries whose name begins with "."
// skipped, sub-folders scanned in their place, and every other entry whose name ends with
// ".vstpreset" or ".fxp" (case-sensitive) taken. A symbolic link counts as a file, so links never
// lead the scan in circles. A folder that cannot be listed adds nothing.
void collectPresetFiles(const std::string& folder, std::vector<std::string>& paths);

// One listed entry of a preset folder.
struct PresetFolderEntry {
    std::string name;
    bool isFolder = false;
};

// The entries of one folder in scan order (hidden entries left out); the preset menu is built
// from the same listing.
std::vector<PresetFolderEntry> listPresetFolder(const std::string& folder);

// True for the names that the scan and the menu take as preset files.
bool isPresetFileName(const std::string& name);

// The shipped presets to offer beside the user's own: the preset files under `shippedFolder`, in
// scan order, except those whose path relative to it is also the relative path of one of
// `userPresets` below `userFolder`. A user's copy of a shipped preset (earlier installs copied them
// all into the user's folder; saving over a shipped preset makes one) stands in for it, so that
// no preset is offered twice. An empty or unreadable shipped folder offers nothing.
std::vector<std::string> collectShippedPresetFiles(const std::string& shippedFolder, const std::string& userFolder,
                                                   const std::vector<std::string>& userPresets);

// Where `path` lies below `folder` ("Drive/Warm Edge.vstpreset"), symbolic links resolved (the
// path itself need not exist yet); empty when it does not lie below it.
std::string pathBelowFolder(const std::string& folder, const std::string& path);

} // namespace scorchwire
