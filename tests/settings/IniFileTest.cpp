/*
 * Tests IniFile, a model of named sections with key-value pairs. It loads text, hands out
 * references to values, and saves by merging the model into the file already at the target.
 * Loading and lookups are checked directly. Saving is checked through table cases, each loading an
 * old file, editing the model and comparing the written bytes exactly. Further tests cover failing
 * paths, read-only and oversized files, and a randomized round trip where any old bytes, after a
 * merge save, must read back as exactly the model.
 */
#include "settings/IniFile.h"

#include "SettingsTestFolder.h"

#include <functional>
#include <map>
#include <random>

namespace scorchwire {
namespace {

using namespace std::string_literals;

using Model = std::map<std::string, std::map<std::string, std::string>>;

// Flattens a model into ordered maps, so section order, pair order and layout drop out. Only names
// and final values are compared, which is all the randomized test checks.
Model contents(const IniFile& file)
{
    Model model;
    for (const IniSection& section : file.sections()) {
        auto& pairs = model[section.name()];
        for (const IniSection::Pair& pair : section.pairs())
            pairs[pair.first] = pair.second;
    }
    return model;
}

class IniFileTest : public testing::SettingsTestFolder {};

TEST_F(IniFileTest, ReadsSectionsAndPairsInFirstOrderWithLastValues)
{
    IniFile ini;
    // The s suffix keeps the embedded NUL bytes, which a plain literal would cut off; \000 is an
    // octal NUL followed by the digit 2. The input starts with a UTF-8 byte order mark, has a pair
    // before any header, uses CRLF endings, repeats [B] and contains a line that is not a pair.
    ini.loadText("\xEF\xBB\xBF"
                 "orphan=1\r\n[B]\r\nk=1\0\n[A]\nx = y\nnot a pair\n[B]\nk=\0002\nj=3\n; c=4\n"s);
    // The repeated [B] merges into the first one, so two sections remain in first-seen order. The
    // orphan pair and the bare text line are not kept.
    ASSERT_EQ(ini.sections().size(), 2u);
    EXPECT_EQ(ini.sections()[0].name(), "B");
    EXPECT_EQ(ini.sections()[1].name(), "A");
    const IniSection& b = ini.sections()[0];
    ASSERT_EQ(b.pairs().size(), 2u);
    // k takes its later value with the NUL before 2 removed, and j follows it. The commented c=4
    // is not a pair.
    EXPECT_EQ(b.pairs()[0], IniSection::Pair("k", "2"));
    EXPECT_EQ(b.pairs()[1], IniSection::Pair("j", "3"));
    EXPECT_EQ(*ini.find("A")->find("x"), "y");
}

TEST_F(IniFileTest, LookupsAreTrimmedAndCaseSensitive)
{
    IniFile ini;
    // Section names and keys are trimmed of spaces and tabs on lookup, but case matters: Plugin
    // and plugin are different sections.
    ini.section(" Plugin ").value(" Resize\t") = "0.4";
    EXPECT_TRUE(ini.hasSection("Plugin"));
    EXPECT_FALSE(ini.hasSection("plugin"));
    EXPECT_TRUE(ini.section("Plugin").hasKey("Resize"));
    EXPECT_FALSE(ini.section("Plugin").hasKey("resize"));
    EXPECT_EQ(ini.sections().size(), 1u);
}

TEST_F(IniFileTest, ReadingAMissingKeyAddsItEmpty)
{
    IniFile ini;
    // value() creates a missing key with an empty value, so reading a key changes the model.
    EXPECT_EQ(ini.section("Plugin").value("Resize"), "");
    EXPECT_TRUE(ini.section("Plugin").hasKey("Resize"));
}

TEST_F(IniFileTest, ValueReferencesSurviveLaterInsertions)
{
    IniFile ini;
    // A reference taken before 999 new sections and 999 new keys in the same section must still
    // point at the stored value. Storage therefore must not move existing pairs when it grows.
    IniSection& first = ini.section("S");
    std::string& value = first.value("k0");
    for (int i = 1; i < 1000; ++i)
        ini.section("S" + std::to_string(i)).value("k") = "v";
    for (int i = 1; i < 1000; ++i)
        first.value("k" + std::to_string(i));
    value = "kept";
    EXPECT_EQ(*ini.find("S")->find("k0"), "kept");
}

TEST_F(IniFileTest, LoadEmptiesTheModelAndReportsUnreadableFiles)
{
    IniFile ini;
    ini.section("Stale").value("k") = "v";
    // Each failed load, whether for an empty path, a missing file or a folder, still leaves the
    // model empty.
    EXPECT_FALSE(ini.load(""));
    EXPECT_TRUE(ini.sections().empty());
    ini.section("Stale");
    EXPECT_FALSE(ini.load(path("missing/Scorchwire.conf")));
    EXPECT_TRUE(ini.sections().empty());
    EXPECT_FALSE(ini.load(root)); // a folder
    EXPECT_TRUE(ini.sections().empty());
}

// A save of a model built by `edit` (which receives the model loaded from the old file, or an
// empty one when there was no file) must give exactly `expected`.
struct SaveCase {
    const char* name;
    const char* oldFile; // null: no file yet
    std::function<void(IniFile&)> edit;
    // Pretty layout writes new pairs with spaces around = and separates sections with a blank
    // line.
    bool prettyLayout;
    std::string expected;
};

void editorClose(IniFile& ini)
{
    ini.section("Plugin").value("Resize") = "0.600000";
    ini.section("PluginUI").value("CurrentColor") = "#be961eff";
}

void onlyPlugin(IniFile& ini)
{
    // Replacing the whole model means every old section except Plugin is absent when saving, which
    // the drop cases rely on.
    ini = IniFile();
    ini.section("Plugin").value("Resize") = "0.600000";
}

TEST_F(IniFileTest, SavesFreshOrMergedAsExpected)
{
    // Saved text joins lines with \n and has no final newline unless a kept empty line ends it.
    // New sections go at the end and new keys after a section's last pair. A = in a key is written
    // as \=, and a key ending in a backslash gets a space before = so the backslash does not
    // escape it.
    const SaveCase cases[] = {
        {"merge keeps user keys, appends new section", "[Plugin]\nResize=0.4\nUserKey = 7", editorClose, false,
         "[Plugin]\nResize=0.600000\nUserKey = 7\n[PluginUI]\nCurrentColor=#be961eff"},
        {"fresh file", nullptr, editorClose, false, "[Plugin]\nResize=0.600000\n[PluginUI]\nCurrentColor=#be961eff"},
        {"fresh pretty file", nullptr, editorClose, true,
         "[Plugin]\nResize = 0.600000\n\n[PluginUI]\nCurrentColor = #be961eff"},
        {"fresh empty model", nullptr, [](IniFile&) {}, false, ""},
        {"fresh section without pairs", nullptr,
         [](IniFile& ini) {
             // A section without pairs is still written as a bare header.
             ini.section("Empty");
             // The key a=b is escaped, and the value's surrounding spaces are trimmed on save.
             ini.section("S").value("a=b") = " 1 ";
         },
         false, "[Empty]\n[S]\na\\=b=1"},
        {"fresh key ending in a backslash", nullptr, [](IniFile& ini) { ini.section("S").value("a\\") = "1"; }, false,
         "[S]\na\\ =1"},
        {"byte order mark kept", "\xEF\xBB\xBF[Plugin]\nResize=0.4", editorClose, false,
         "\xEF\xBB\xBF[Plugin]\nResize=0.600000\n[PluginUI]\nCurrentColor=#be961eff"},
        {"only a comment", "; my settings", editorClose, false,
         "; my settings\n[Plugin]\nResize=0.600000\n[PluginUI]\nCurrentColor=#be961eff"},
        {"empty file", "", editorClose, false, "[Plugin]\nResize=0.600000\n[PluginUI]\nCurrentColor=#be961eff"},
        {"pairs before the first header dropped", "orphan=1\n[Plugin]\nResize=0.4", onlyPlugin, false,
         "[Plugin]\nResize=0.600000"},
        {"dropped section and the empty line after it", "[Old]\n; old note\na=1\n\n[Plugin]\nResize=0.4\n\n[Gone]\nb=2",
         onlyPlugin, false, "; old note\n[Plugin]\nResize=0.600000\n"},
        {"removed key dropped", "[Plugin]\nStale=1\nResize=0.4",
         [](IniFile& ini) {
             IniFile fresh;
             // Only Resize is carried into the new model, so Stale disappears from the file.
             fresh.section("Plugin").value("Resize") = ini.section("Plugin").value("Resize");
             ini = fresh;
         },
         false, "[Plugin]\nResize=0.4"},
        {"new key after the last pair, before trailing comments", "[Plugin]\nResize=0.4\n; trailing\n\n[Other]\nx=1",
         [](IniFile& ini) { ini.section("Plugin").value("Extra") = "1"; }, false,
         "[Plugin]\nResize=0.4\nExtra=1\n; trailing\n\n[Other]\nx=1"},
        {"new key directly after a header without pairs", "[Plugin]\n; c\n",
         [](IniFile& ini) { ini.section("Plugin").value("Resize") = "0.2"; }, false, "[Plugin]\nResize=0.2\n; c\n"},
        {"new keys once in a section that occurs twice", "[S]\na=1\n[T]\n[S]\nb=2",
         [](IniFile& ini) { ini.section("S").value("c") = "3"; }, false, "[S]\na=1\nc=3\n[T]\n[S]\nb=2"},
        {"in-place replacement keeps the layout", "[S]\n  k =   old  \nempty = \nbare=",
         [](IniFile& ini) {
             // Replacements keep the old line's indent and spacing around =, but drop the old
             // value's trailing spaces.
             ini.section("S").value("k") = "new";
             ini.section("S").value("empty") = "x";
             ini.section("S").value("bare") = "y";
         },
         false, "[S]\n  k =   new\nempty = x\nbare=y"},
        {"pretty replacement adds a space after a bare =", "[S]\nk=old\nj =  old",
         [](IniFile& ini) {
             // In pretty layout a bare = gets one space after it, while j keeps its existing two
             // spaces.
             ini.section("S").value("k") = "new";
             ini.section("S").value("j") = "new";
         },
         true, "[S]\nk= new\nj =  new"},
        {"pretty appended section after a blank line", "[S]\nk=v", [](IniFile& ini) { ini.section("T").value("a=b") = "1"; },
         true, "[S]\nk=v\n\n[T]\na\\=b = 1"},
        {"escaped keys read and rewritten", "[S]\na\\=b=1\nk=v\\=x",
         [](IniFile& ini) { ini.section("S").value("a=b") = "2"; }, false, "[S]\na\\=b=2\nk=v\\=x"},
        {"lines that are not pairs are removed", "[S]\ngarbage\nk=1\n[Plu;gin]", [](IniFile&) {}, false, "[S]\nk=1"},
        {"value with inline semicolon is the whole value", "[Plugin]\nResize = 0.4 ; old", [](IniFile&) {}, false,
         "[Plugin]\nResize = 0.4 ; old"},
    };
    for (const SaveCase& c : cases) {
        const std::string file = path("case.conf");
        // Every case reuses one path, so the file is removed first; cases with no old file then
        // really start without one.
        std::remove(file.c_str());
        IniFile ini;
        if (c.oldFile) {
            writeFile(file, c.oldFile);
            ASSERT_TRUE(ini.load(file)) << c.name;
        }
        c.edit(ini);
        EXPECT_TRUE(ini.save(IniTarget{file, c.prettyLayout})) << c.name;
        EXPECT_EQ(readFile(file), c.expected) << c.name;
    }
}

TEST_F(IniFileTest, SaveFailsSilentlyWithoutTouchingOtherFiles)
{
    IniFile ini;
    editorClose(ini);
    // An empty path, a missing parent folder, which save does not create, and a folder at the
    // file's place all fail.
    EXPECT_FALSE(ini.save(IniTarget{"", false}));
    EXPECT_FALSE(ini.save(IniTarget{path("missing/folder/Scorchwire.conf"), false}));
    EXPECT_FALSE(ini.save(IniTarget{root, false})); // a folder in the file's place

    // A regular file used as the parent folder must make save fail and must stay byte for byte as
    // it was.
    const std::string notAFolder = path("plain");
    writeFile(notAFolder, "[Keep]\nk=v");
    EXPECT_FALSE(ini.save(IniTarget{notAFolder + "/Scorchwire.conf", false}));
    EXPECT_EQ(readFile(notAFolder), "[Keep]\nk=v");
}

TEST_F(IniFileTest, ReadOnlyFileIsLeftAlone)
{
    // Skipped for the superuser, whose writes ignore permission bits, so the refusal could not be
    // observed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    const std::string file = path("readonly.conf");
    writeFile(file, "[Keep]\nk=v");
    ::chmod(file.c_str(), 0444);
    IniFile ini;
    editorClose(ini);
    EXPECT_FALSE(ini.save(IniTarget{file, false}));
    EXPECT_EQ(readFile(file), "[Keep]\nk=v");
}

TEST_F(IniFileTest, OversizedFileIsNeitherReadNorOverwritten)
{
    const std::string file = path("huge.conf");
    // 11 bytes of content plus kMaxFileBytes of filler put the file 11 bytes over the limit. Load
    // must fail, and so must the merging save, leaving the bytes untouched.
    const std::string bytes = "[Keep]\nk=v\n" + std::string(IniFile::kMaxFileBytes, 'x');
    writeFile(file, bytes);
    IniFile ini;
    EXPECT_FALSE(ini.load(file));
    EXPECT_TRUE(ini.sections().empty());
    editorClose(ini);
    EXPECT_FALSE(ini.save(IniTarget{file, false}));
    EXPECT_EQ(readFile(file), bytes);
}

TEST_F(IniFileTest, HugeLineWithinTheLimitKeepsOtherKeys)
{
    const std::string file = path("long.conf");
    // A value half the limit long, plus a comment line of 1000 semicolons, keeps the file under
    // kMaxFileBytes. One long line must not stop the pairs after it from being read or kept.
    const std::string longValue(IniFile::kMaxFileBytes / 2, 'v');
    writeFile(file, "[Keep]\nlong=" + longValue + "\nk=v\n" + std::string(1000, ';') + "\n[Plugin]\nResize=0.4");
    IniFile ini;
    ASSERT_TRUE(ini.load(file));
    EXPECT_EQ(ini.section("Keep").value("long"), longValue);
    editorClose(ini);
    ASSERT_TRUE(ini.save(IniTarget{file, false}));
    IniFile reread;
    ASSERT_TRUE(reread.load(file));
    EXPECT_EQ(reread.section("Keep").value("k"), "v");
    EXPECT_EQ(reread.section("Keep").value("long"), longValue);
    EXPECT_EQ(reread.section("Plugin").value("Resize"), "0.600000");
}

// Whatever the old file holds, after a merge write the file reads back as exactly the model.
TEST_F(IniFileTest, RandomBytesMergeIntoAFileThatReadsBackAsTheModel)
{
    // A fixed seed draws the same 300 rounds on every run, so a failing round number can be
    // replayed.
    std::mt19937 random(1234);
    // Brackets, =, ;, backslash, whitespace, NUL, two letters and the byte order mark bytes. The s
    // suffix keeps the NUL in the string.
    const std::string alphabet = "[]=;\\ \t\r\n\0ab\xEF\xBB\xBF"s;
    const std::string file = path("random.conf");
    for (int round = 0; round < 300; ++round) {
        std::string oldBytes;
        std::string newBytes;
        for (int i = int(random() % 200); i > 0; --i)
            oldBytes += char(round % 2 ? random() % 256 : alphabet[random() % alphabet.size()]);
        for (int i = int(random() % 200); i > 0; --i)
            newBytes += alphabet[random() % alphabet.size()];
        writeFile(file, oldBytes);
        IniFile model;
        // The model comes from parsing alphabet text, so it holds only what loadText accepts.
        model.loadText(newBytes);
        // Every third round, round 0 included, saves in pretty layout.
        ASSERT_TRUE(model.save(IniTarget{file, round % 3 == 0}));
        IniFile reread;
        ASSERT_TRUE(reread.load(file));
        // Content alone is compared, since the merge may keep the old file's layout.
        EXPECT_EQ(contents(reread), contents(model)) << "round " << round;
    }
}

} // namespace
} // namespace scorchwire
