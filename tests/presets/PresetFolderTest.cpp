/*
 * Checks the folder scanning functions. collectPresetFiles walks a tree for files ending in
 * lower-case .vstpreset or .fxp, skipping hidden entries, not entering symbolic links as folders,
 * and stopping at kMaxFolderDepth. listPresetFolder lists every entry with a folder flag.
 * collectShippedPresetFiles leaves out shipped presets the user holds at the same relative path.
 * pathBelowFolder gives a path's place inside a folder after resolving links and dots. Names sort
 * without regard to case, with folders interleaved among files.
 */
#include "presets/PresetFolder.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sys/stat.h>

using namespace scorchwire;
using presettest::TempFolder;
using presettest::writeFile;

namespace {

std::vector<std::string> scan(const std::string& folder)
{
    std::vector<std::string> paths;
    collectPresetFiles(folder, paths);
    return paths;
}

} // namespace

TEST(PresetFolder, ScanOrderSkipsHiddenAndOtherFiles)
{
    TempFolder f;
    for (const char* name : {"b.vstpreset", "A.fxp", ".hidden.vstpreset", "notes.txt", "MyLead.VSTPRESET",
                             "bank.fxb"})
        writeFile(f / name, {1});
    ::mkdir((f / "Bass").c_str(), 0755);
    writeFile(f / "Bass/x.vstpreset", {1});
    ::mkdir((f / ".git").c_str(), 0755);
    writeFile(f / ".git/y.vstpreset", {1});
    // Case-blind order puts b.vstpreset before Bass, since '.' sorts before 'a'. MyLead.VSTPRESET,
    // bank.fxb, notes.txt and every hidden entry are left out.
    EXPECT_EQ(scan(f.path), (std::vector<std::string>{f / "A.fxp", f / "b.vstpreset", f / "Bass/x.vstpreset"}));
}

TEST(PresetFolder, SubFoldersTakeTheirPlaceInTheOrder)
{
    TempFolder f;
    ::mkdir((f / "crunch").c_str(), 0755);
    ::mkdir((f / "crunch/Deep").c_str(), 0755);
    writeFile(f / "crunch/Deep/z.fxp", {1});
    writeFile(f / "crunch/a.vstpreset", {1});
    writeFile(f / "Zed.vstpreset", {1});
    writeFile(f / "Alpha.vstpreset", {1});
    // The files inside crunch take crunch's place between Alpha and Zed, rather than coming after
    // all the top-level files.
    EXPECT_EQ(scan(f.path), (std::vector<std::string>{f / "Alpha.vstpreset", f / "crunch/a.vstpreset",
                                                      f / "crunch/Deep/z.fxp", f / "Zed.vstpreset"}));
}

TEST(PresetFolder, SymbolicLinksAreFilesSoLoopsEnd)
{
    TempFolder f;
    ::mkdir((f / "Sub").c_str(), 0755);
    writeFile(f / "Sub/a.vstpreset", {1});
    ASSERT_EQ(::symlink(f.path.c_str(), (f / "Sub/loop").c_str()), 0);
    ASSERT_EQ(::symlink(f.path.c_str(), (f / "Sub/loop.vstpreset").c_str()), 0);
    ASSERT_EQ(::symlink((f / "Sub/a.vstpreset").c_str(), (f / "link.fxp").c_str()), 0);
    // The linked folder without a preset ending is not entered, and the one with the ending is
    // listed as a file, so the self-referring links end the walk.
    EXPECT_EQ(scan(f.path), (std::vector<std::string>{f / "link.fxp", f / "Sub/a.vstpreset",
                                                      f / "Sub/loop.vstpreset"}));
}

TEST(PresetFolder, MissingFolderAddsNothing)
{
    EXPECT_TRUE(scan("/nonexistent/scorchwire/presets").empty());
    TempFolder f;
    writeFile(f / "file.vstpreset", {1});
    EXPECT_TRUE(scan(f / "file.vstpreset").empty()) << "a file is not a folder";
}

TEST(PresetFolder, FiveThousandFilesAreListedSorted)
{
    TempFolder f;
    for (int i = 0; i < 5000; ++i)
        writeFile(f / ("p" + std::to_string(i) + (i % 2 ? ".vstpreset" : ".txt")), {});
    const auto paths = scan(f.path);
    EXPECT_EQ(paths.size(), 2500u);
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
}

TEST(PresetFolder, DeepNestingIsCutOff)
{
    TempFolder f;
    std::string path = f.path;
    for (int depth = 0; depth < kMaxFolderDepth + 5; ++depth) {
        path += "/d";
        ::mkdir(path.c_str(), 0755);
        writeFile(path + "/p.fxp", {1});
    }
    // Each level holds one file, so the count equals the number of levels the scan enters.
    EXPECT_EQ(scan(f.path).size(), static_cast<size_t>(kMaxFolderDepth));
}

TEST(PresetFolder, ListingKeepsFoldersAndFilesInScanOrder)
{
    TempFolder f;
    ::mkdir((f / "default").c_str(), 0755);
    writeFile(f / "B.vstpreset", {1});
    writeFile(f / "a.txt", {1});
    const auto entries = listPresetFolder(f.path);
    // a.txt appears, so the listing keeps every entry, not only presets.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_EQ(entries[1].name, "B.vstpreset");
    EXPECT_EQ(entries[2].name, "default");
    EXPECT_TRUE(entries[2].isFolder);
    EXPECT_FALSE(entries[1].isFolder);
}

TEST(PresetFolder, ShippedPresetsThatTheUserFolderHoldsAreLeftOut)
{
    TempFolder user, shipped;
    for (const char* name : {"Drive", "Fuzz", "fuzz"}) {
        ::mkdir((shipped / name).c_str(), 0755);
        ::mkdir((user / name).c_str(), 0755);
    }
    for (const char* name : {"Drive/Warm.vstpreset", "Drive/Hot.vstpreset", "Fuzz/Wall.vstpreset", "Solo.fxp",
                             "Drive/.hidden.vstpreset"})
        writeFile(shipped / name, {1});
    // A copy at the same place stands in for the shipped preset; the same name elsewhere, or in a
    // folder whose name differs in case, does not.
    for (const char* name : {"Drive/Warm.vstpreset", "Hot.vstpreset", "fuzz/Wall.vstpreset", "Drive/Mine.fxp"})
        writeFile(user / name, {2});
    const std::vector<std::string> userPresets = scan(user.path);
    // Warm is held at the same place and drops out. Hot at the top, Wall under lower-case fuzz and
    // the user's own Mine change nothing, and the hidden file is never offered.
    EXPECT_EQ(collectShippedPresetFiles(shipped.path, user.path, userPresets),
              (std::vector<std::string>{shipped / "Drive/Hot.vstpreset", shipped / "Fuzz/Wall.vstpreset",
                                        shipped / "Solo.fxp"}));
    // With an empty user list all four shipped presets come back, so the exclusion goes by the
    // list passed in, not by the files on disk.
    EXPECT_EQ(collectShippedPresetFiles(shipped.path, user.path, {}).size(), 4u);
    EXPECT_TRUE(collectShippedPresetFiles(user.path, user.path, userPresets).empty())
        << "a shipped folder that is the user's own offers nothing twice";
}

TEST(PresetFolder, MissingOrUnreadableShippedFolderOffersNothing)
{
    TempFolder f;
    writeFile(f / "file", {1});
    ASSERT_EQ(::symlink((f / "gone").c_str(), (f / "dangling").c_str()), 0);
    ::mkdir((f / "locked").c_str(), 0755);
    writeFile(f / "locked/p.vstpreset", {1});
    ::chmod((f / "locked").c_str(), 0);
    // An empty path, a missing folder, a plain file and a dangling link each offer nothing.
    std::vector<std::string> folders = {"", "/nonexistent/Presets", f / "file", f / "dangling"};
    // Permissions do not stop root.
    if (::geteuid() != 0)
        folders.push_back(f / "locked");
    for (const std::string& folder : folders)
        EXPECT_TRUE(collectShippedPresetFiles(folder, f.path, {}).empty()) << folder;
    ::chmod((f / "locked").c_str(), 0755);
}

TEST(PresetFolder, PathBelowFolderResolvesLinksAndStaysInside)
{
    TempFolder f;
    ::mkdir((f / "Presets").c_str(), 0755);
    ::mkdir((f / "Presets/Drive").c_str(), 0755);
    ::mkdir((f / "PresetsToo").c_str(), 0755);
    ASSERT_EQ(::symlink((f / "Presets/Drive").c_str(), (f / "drive-link").c_str()), 0);
    writeFile(f / "Presets/Drive/Warm.vstpreset", {1});
    ASSERT_EQ(::symlink((f / "Presets/Drive/Warm.vstpreset").c_str(), (f / "warm-link.vstpreset").c_str()), 0);
    const std::string presets = f / "Presets";
    const struct {
        std::string path;
        std::string below;
    } cases[] = {
        {f / "Presets/Drive/Warm.vstpreset", "Drive/Warm.vstpreset"},
        {f / "Presets/Drive/New.vstpreset", "Drive/New.vstpreset"},
        {f / "Presets/Fuzz/../Drive/New.vstpreset", "Drive/New.vstpreset"},
        {f / "drive-link/New.vstpreset", "Drive/New.vstpreset"},
        {f / "warm-link.vstpreset", "Drive/Warm.vstpreset"},
        {f / "PresetsToo/New.vstpreset", ""},
        {f / "Presets/../New.vstpreset", ""},
        {presets, ""},
        {f / "elsewhere.vstpreset", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathBelowFolder(presets, c.path), c.below) << c.path;
    EXPECT_EQ(pathBelowFolder("", f / "Presets/Drive/Warm.vstpreset"), "");
}
