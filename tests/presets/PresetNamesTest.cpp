/*
 * Checks the preset name helpers on fixed inputs. Base names lose their folder, with either slash
 * kind, and only their last extension. Sanitising swaps each forbidden character for one space, so
 * the length stays the same. Suffix tests match letter case exactly.
 */
#include "presets/PresetNames.h"

#include <gtest/gtest.h>

using namespace scorchwire;

TEST(PresetNames, BaseNameDropsFolderAndLastExtension)
{
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"/home/u/Presets/Lead.vstpreset", "Lead"},
        {"/a/b/My.Big.Lead.fxp", "My.Big.Lead"},
        {"C:\\Presets\\Crunch.fxb", "Crunch"},
        {"/mixed\\sep/Name.vstpreset", "Name"},
        {"/folder.d/noextension", "noextension"},
        {"plain", "plain"},
        {"/trailing/", ""},
        {"/x/.hidden", ""},
    };
    // Each failure streams its path, so the report names the case. A trailing separator, or a name
    // that starts with a dot, gives an empty base.
    for (const auto& c : cases)
        EXPECT_EQ(presetBaseName(c.path), c.base) << c.path;
}

TEST(PresetNames, SanitiseReplacesForbiddenCharactersWithSpaces)
{
    EXPECT_EQ(sanitizePresetName("My:Preset?"), "My Preset ");
    EXPECT_EQ(sanitizePresetName("a\"b*c/d:e<f>g?h\\i|j"), "a b c d e f g h i j");
    EXPECT_EQ(sanitizePresetName("  Keep (this) & that!  "), "  Keep (this) & that!  ");
    EXPECT_EQ(sanitizePresetName(""), "");
}

TEST(PresetNames, SuffixTestsAreCaseSensitive)
{
    EXPECT_TRUE(endsWith("a.vstpreset", "vstpreset"));
    EXPECT_FALSE(endsWith("MyLead.VSTPRESET", "vstpreset"));
    // A suffix longer than the whole string never matches.
    EXPECT_FALSE(endsWith("fxp", ".fxp"));
    EXPECT_TRUE(hasVstPresetExtension("/x/Lead.vstpreset"));
    EXPECT_FALSE(hasVstPresetExtension("/x/Lead.VSTPRESET"));
    EXPECT_FALSE(hasVstPresetExtension("/x/Leadvstpreset"));
    EXPECT_FALSE(hasVstPresetExtension("/x/Lead.vstpreset.bak"));
}
