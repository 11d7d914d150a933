/*
 * Loads every file that the scan of the repository's factory preset folder lists, through a
 * connected plug-in. It checks that each is a .vstpreset whose state carries its file's base name,
 * that the files fill at least four folders, and that each of the nine algorithms gets three or
 * more.
 */
#include "presets/PresetFolder.h"
#include "presets/PresetNames.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace presettest;

namespace {

// The presets shipped in the repository, beside this test's source tree.
std::string factoryFolder()
{
    const std::string here = __FILE__;
    // Cuts __FILE__ at its last /tests/ to reach the source root that holds resources.
    const std::string tests = here.substr(0, here.rfind("/tests/"));
    return tests + "/resources/presets";
}

} // namespace

TEST(FactoryPresets, EveryAlgorithmHasSeveralPresetsThatLoad)
{
    ConnectedPlugin p;
    p.presets.collectPresetFiles(factoryFolder());
    const auto& paths = p.presets.presetPaths();
    ASSERT_GE(paths.size(), 24u);

    std::map<int, int> perAlgorithm;
    std::set<std::string> folders;
    for (const auto& path : paths) {
        EXPECT_TRUE(scorchwire::endsWith(path, ".vstpreset")) << path;
        folders.insert(path.substr(0, path.rfind('/')));
        ASSERT_TRUE(p.presets.loadVstPreset(path)) << path;
        const auto state = p.processorState();
        EXPECT_EQ(stateName(state), scorchwire::presetBaseName(path));
        // Multiplies value 4 by eight and rounds to the nearest index: 0.75 gives 6.5, which
        // truncates to algorithm 6.
        ++perAlgorithm[static_cast<int>(stateValue(state, 4) * 8.0 + 0.5)];
    }
    EXPECT_GE(folders.size(), 4u) << "presets sit in a folder per family";
    for (int algorithm = 0; algorithm < 9; ++algorithm)
        EXPECT_GE(perAlgorithm[algorithm], 3) << "algorithm " << algorithm;
}
