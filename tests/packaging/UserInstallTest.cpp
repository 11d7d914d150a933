// `cmake --install` of this build as a user runs it: the destination is the home of whoever runs
// the install, nothing is written outside it (nor into the data folder that $XDG_DATA_HOME names:
// the factory presets stay in the bundle, whose editor offers them), and what lands there is the
// build's bundle and tool byte for byte, less the debug information.

#include "PackageTestSupport.h"

using namespace packagetest;

namespace {

// The build's file with its debug information stripped as the install strips it.
std::string withoutDebugInformation(const std::string& built, const std::string& folder)
{
    const std::string stripped = folder + "/stripped";
    const auto result = run(shellQuoted(SCORCHWIRE_STRIP) + " --strip-debug -o " + shellQuoted(stripped) + " " + shellQuoted(built));
    EXPECT_EQ(result.status, 0) << result.output;
    return readFile(stripped);
}

std::vector<std::string> lines(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

// One test, so that no two installs write the build's manifest at the same time.
TEST(UserInstall, PutsTheBundlesToolAndManualIntoTheInstallingUsersHome)
{
    if (SCORCHWIRE_SYSTEM_INSTALL)
        GTEST_SKIP() << "this build is configured for a system install";
    for (const bool ownDataFolder : {false, true}) {
        SCOPED_TRACE(ownDataFolder ? "with XDG_DATA_HOME" : "without XDG_DATA_HOME");
        ScratchFolder scratch;
        const std::string home = scratch.path() + "/home";
        const std::string data = ownDataFolder ? scratch.path() + "/data" : home + "/.local/share";
        fs::create_directories(home);
        const std::string environment =
            asUser(home) + (ownDataFolder ? "XDG_DATA_HOME=" + shellQuoted(data) + " " : "");
        const auto install = run(environment + shellQuoted(SCORCHWIRE_CMAKE) + " --install "
                                 + shellQuoted(SCORCHWIRE_BUILD_DIR) + " --component plugin");
        ASSERT_EQ(install.status, 0) << install.output;

        const std::string manifest = std::string(SCORCHWIRE_BUILD_DIR) + "/install_manifest_plugin.txt";
        const auto installed = lines(readFile(manifest));
        fs::remove(manifest);
        ASSERT_FALSE(installed.empty());
        for (const auto& path : installed)
            EXPECT_EQ(path.rfind(home + "/", 0), 0u) << path;
        EXPECT_FALSE(exists(data + "/Hexafonics")) << "no per-user copy of the factory presets";

        const std::string bundle = home + "/.vst3/Scorchwire.vst3";
        const std::string module = "Contents/x86_64-linux/Scorchwire.so";
        const auto files = filesUnder(SCORCHWIRE_BUNDLE_PATH);
        EXPECT_EQ(filesUnder(bundle), files);
        EXPECT_NE(std::find(files.begin(), files.end(), "Contents/Resources/background.png"), files.end())
            << "the editor's pictures belong to the bundle";
        for (const auto& file : files) {
            const std::string built = std::string(SCORCHWIRE_BUNDLE_PATH) + "/" + file;
            const std::string expected = file == module ? withoutDebugInformation(built, scratch.path()) : readFile(built);
            EXPECT_TRUE(readFile(bundle + "/" + file) == expected) << file;
        }
        const std::string lv2Bundle = home + "/.lv2/Scorchwire.lv2";
        const auto lv2Files = filesUnder(SCORCHWIRE_LV2_BUNDLE_PATH);
        EXPECT_EQ(filesUnder(lv2Bundle), lv2Files);
        for (const auto& file : lv2Files) {
            const std::string built = std::string(SCORCHWIRE_LV2_BUNDLE_PATH) + "/" + file;
            const std::string expected =
                file == "Scorchwire.so" ? withoutDebugInformation(built, scratch.path()) : readFile(built);
            EXPECT_TRUE(readFile(lv2Bundle + "/" + file) == expected) << file;
        }
        const std::string tool = home + "/.local/bin/scorchwire-render";
        EXPECT_TRUE(readFile(tool) == withoutDebugInformation(SCORCHWIRE_RENDER_PATH, scratch.path()));
        EXPECT_EQ(run("readelf -S -W " + shellQuoted(bundle + "/" + module)).output.find(".debug_"), std::string::npos);
        EXPECT_TRUE(exists(home + "/.local/share/man/man1/scorchwire-render.1"));

        // The installed plug-in offers the factory presets from its own bundle.
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        EXPECT_EQ(shippedPresetsOffered(editorPresetMenu(bundle), bundle), factoryPresets());

        // The installed tool finds the installed bundle in ~/.vst3.
        const auto listed = run(asUser(home) + shellQuoted(tool) + " --list-params");
        EXPECT_EQ(listedParameters(listed.output), kParameterCount) << listed.output;
        expectRendersLikeTheBuild(asUser(home), tool, scratch.path());
    }
}
