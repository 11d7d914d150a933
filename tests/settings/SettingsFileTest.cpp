/*
 * Tests the settings-file helpers inside the per-test XDG folder. They create the folder and an
 * empty file on demand, parse and format the view size, read it from the Plugin section, and store
 * editor settings by merging into the existing file. All paths come from the AppSupportFolder
 * functions, so every file lands below the temporary root.
 */
#include "settings/SettingsFile.h"

#include "settings/AppSupportFolder.h"
#include "settings/IniFile.h"

#include "SettingsTestFolder.h"

namespace scorchwire {
namespace {

class SettingsFileTest : public testing::SettingsTestFolder {};

TEST_F(SettingsFileTest, EnsuringTheFileCreatesFolderAndEmptyFile)
{
    // With no folder yet, the folder chain and a zero-byte file are created.
    ensureSettingsFileExists();
    EXPECT_TRUE(exists(settingsFilePath()));
    EXPECT_EQ(readFile(settingsFilePath()), "");
}

TEST_F(SettingsFileTest, EnsuringTheFileKeepsAnExistingOne)
{
    ASSERT_TRUE(makeSettingsFolder());
    writeFile(settingsFilePath(), "[Plugin]\nResize=0.4");
    ensureSettingsFileExists();
    EXPECT_EQ(readFile(settingsFilePath()), "[Plugin]\nResize=0.4");
}

TEST_F(SettingsFileTest, EnsuringTheFileIgnoresAnUnusableFolder)
{
    // A regular file named Hexafonics occupies the first folder of the path. Neither folder nor
    // file can be made, and the call leaves no settings file behind.
    writeFile(path("Hexafonics"), "a file where the folder should be");
    ensureSettingsFileExists();
    EXPECT_FALSE(makeSettingsFolder());
    EXPECT_FALSE(exists(settingsFilePath()));
}

TEST_F(SettingsFileTest, ParsesTheViewSize)
{
    struct Case {
        const char* text;
        bool accepted;
        double viewSize;
    };
    // Accepted values lie between 0 and 1 inclusive. Text after ; is ignored, and surrounding
    // spaces, a leading + and exponent form are allowed. Values above 1, negatives, empty text,
    // letters, nan and inf are refused.
    const Case cases[] = {
        {"0.4", true, 0.4},       {"0.4 ; old", true, 0.4}, {" 1 ", true, 1.0},   {"0", true, 0.0},
        {"+0.5", true, 0.5},      {"2e-1", true, 0.2},      {"1.5", false, 0.0}, {"-0.1", false, 0.0},
        {"", false, 0.0},         {"abc", false, 0.0},      {"nan", false, 0.0}, {"inf", false, 0.0},
    };
    for (const Case& c : cases) {
        // The -1 start value shows that a refused text leaves the output untouched.
        double viewSize = -1.0;
        EXPECT_EQ(parseViewSize(c.text, viewSize), c.accepted) << c.text;
        EXPECT_DOUBLE_EQ(viewSize, c.accepted ? c.viewSize : -1.0) << c.text;
    }
}

TEST_F(SettingsFileTest, FormatsTheViewSizeWithSixDecimals)
{
    EXPECT_EQ(formatViewSize(0.6), "0.600000");
    EXPECT_EQ(formatViewSize(0.2), "0.200000");
    EXPECT_EQ(formatViewSize(1.0), "1.000000");
}

TEST_F(SettingsFileTest, ReadsTheStoredViewSize)
{
    double viewSize = 0.2;
    // No settings file exists yet, so reading fails.
    EXPECT_FALSE(readStoredViewSize(viewSize)); // no file
    ASSERT_TRUE(makeSettingsFolder());
    writeFile(settingsFilePath(), "[Plugin]\nResize = 0.4 ; old");
    EXPECT_TRUE(readStoredViewSize(viewSize));
    EXPECT_DOUBLE_EQ(viewSize, 0.4);
    // 7 is outside the accepted range, so the read fails and the earlier 0.4 is kept.
    writeFile(settingsFilePath(), "[Plugin]\nResize=7");
    EXPECT_FALSE(readStoredViewSize(viewSize));
    EXPECT_DOUBLE_EQ(viewSize, 0.4);
}

TEST_F(SettingsFileTest, StoringEditorSettingsCreatesTheFolderAndKeepsOtherKeys)
{
    // The first store creates folder and file, writing Resize with six decimals under Plugin and
    // CurrentColor under PluginUI.
    ASSERT_TRUE(storeEditorSettings(0.6, "#be961eff"));
    EXPECT_EQ(readFile(settingsFilePath()), "[Plugin]\nResize=0.600000\n[PluginUI]\nCurrentColor=#be961eff");

    writeFile(settingsFilePath(), "; mine\n[Plugin]\nResize=0.4\nUserKey = 7\n[Other]\nx=1");
    // The second store rewrites Resize in place and keeps the comment, UserKey and Other. It
    // appends PluginUI at the end because the file has none.
    ASSERT_TRUE(storeEditorSettings(0.8, "#11223344"));
    EXPECT_EQ(readFile(settingsFilePath()),
              "; mine\n[Plugin]\nResize=0.800000\nUserKey = 7\n[Other]\nx=1\n[PluginUI]\nCurrentColor=#11223344");
}

TEST_F(SettingsFileTest, StoringIntoAnUnreadableFileLeavesItAlone)
{
    ASSERT_TRUE(makeSettingsFolder());
    // The file is over the size limit, so it cannot be loaded for merging. Storing reports failure
    // and leaves the bytes unchanged.
    const std::string bytes = "[Keep]\nk=v\n" + std::string(IniFile::kMaxFileBytes, ';');
    writeFile(settingsFilePath(), bytes);
    EXPECT_FALSE(storeEditorSettings(0.6, "#be961eff"));
    EXPECT_EQ(readFile(settingsFilePath()), bytes);
}

} // namespace
} // namespace scorchwire
