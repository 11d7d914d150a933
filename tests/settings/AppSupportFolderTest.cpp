/*
 * Checks how appSupportFolder derives a base folder from XDG_DATA_HOME and HOME, and that the
 * settings folder, settings file and preset folder are built beneath it. The fixture builds on
 * SettingsTestFolder, which handles XDG_DATA_HOME, and also saves HOME so a test can change or
 * unset it.
 */
#include "settings/AppSupportFolder.h"

#include "SettingsTestFolder.h"

namespace scorchwire {
namespace {

class AppSupportFolderTest : public testing::SettingsTestFolder {
protected:
    void SetUp() override
    {
        SettingsTestFolder::SetUp();
        // hadHome tells an unset HOME apart from an empty one, so TearDown can restore either
        // state.
        const char* home = std::getenv("HOME");
        savedHome = home ? home : "";
        hadHome = home != nullptr;
    }
    void TearDown() override
    {
        if (hadHome)
            ::setenv("HOME", savedHome.c_str(), 1);
        else
            ::unsetenv("HOME");
        SettingsTestFolder::TearDown();
    }
    std::string savedHome;
    bool hadHome = false;
};

TEST_F(AppSupportFolderTest, FollowsTheDataHomeRule)
{
    struct Case {
        const char* dataHome; // null: unset
        const char* home;
        std::string expected;
    };
    // An absolute XDG_DATA_HOME wins. A relative or empty one falls back to HOME/.local/share when
    // HOME is absolute. With no usable HOME, the result is /Library/Application Support.
    const Case cases[] = {
        {"/data", "/home/u", "/data"},
        {"relative/data", "/home/u", "/home/u/.local/share"},
        {"", "/home/u", "/home/u/.local/share"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {nullptr, nullptr, "/Library/Application Support"},
        {nullptr, "relative", "/Library/Application Support"},
    };
    for (const Case& c : cases) {
        c.dataHome ? ::setenv("XDG_DATA_HOME", c.dataHome, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(appSupportFolder(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
    }
}

TEST_F(AppSupportFolderTest, PluginFilesLieBelowTheBaseFolder)
{
    // root is the temporary folder that SettingsTestFolder pointed XDG_DATA_HOME at, so every path
    // must lie below it.
    EXPECT_EQ(settingsFolder(), root + "/Hexafonics/Scorchwire");
    EXPECT_EQ(settingsFilePath(), root + "/Hexafonics/Scorchwire/Scorchwire.conf");
    EXPECT_EQ(presetFolder(), root + "/Hexafonics/Scorchwire/Presets");
}

} // namespace
} // namespace scorchwire
