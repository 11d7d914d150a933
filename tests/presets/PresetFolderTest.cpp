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
    EXPECT_EQ(scan(f.path).size(), static_cast<size_t>(kMaxFolderDepth));
}

TEST(PresetFolder, ListingKeepsFoldersAndFilesInScanOrder)
{
    TempFolder f;
    ::mkdir((f / "default").c_str(), 0755);
    writeFile(f / "B.vstpreset", {1});
    writeFile(f / "a.txt", {1});
    const auto entries = listPresetFolder(f.path);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_EQ(entries[1].name, "B.vstpreset");
    EXPECT_EQ(entries[2].name, "default");
    EXPECT_TRUE(entries[2].isFolder);
    EXPECT_FALSE(entries[1].isFolder);
}
