/*
 * Table tests for parseIniLine, which classifies one line and fills in its key and value. Also
 * tests escapeIniKey and findIniSeparator, which handle = signs escaped with a backslash inside
 * keys.
 */
#include "settings/IniLine.h"

#include <gtest/gtest.h>

namespace scorchwire {
namespace {

struct LineCase {
    std::string line;
    IniLineKind kind;
    std::string key;
    std::string value;
};

TEST(IniLineTest, ClassifiesAndSplitsLines)
{
    // A header runs to its last ], so [a]b] gives a]b. A ; inside the brackets stops a line from
    // being a header. The first unescaped = splits key from value, and a value keeps inner text
    // such as ; old or \=.
    const LineCase cases[] = {
        {"", IniLineKind::empty, "", ""},
        {" \t\v\f\r\n", IniLineKind::empty, "", ""},
        {"; a comment = 1", IniLineKind::comment, "", ""},
        {"   ;[Plugin]", IniLineKind::comment, "", ""},
        {"[Plugin]", IniLineKind::sectionHeader, "Plugin", ""},
        {" [ Plugin UI ]  ", IniLineKind::sectionHeader, "Plugin UI", ""},
        {"[a]b] trailing", IniLineKind::sectionHeader, "a]b", ""},
        {"[Plugin] ; note", IniLineKind::sectionHeader, "Plugin", ""},
        {"[]", IniLineKind::sectionHeader, "", ""},
        {"[Plu;gin]", IniLineKind::other, "", ""},
        {"[a=1;]", IniLineKind::keyValue, "[a", "1"},
        {"Resize=0.4", IniLineKind::keyValue, "Resize", "0.4"},
        {"  UserKey =  7  ", IniLineKind::keyValue, "UserKey", "7"},
        {"Resize = 0.4 ; old", IniLineKind::keyValue, "Resize", "0.4 ; old"},
        {"a\\=b=1", IniLineKind::keyValue, "a=b", "1"},
        {"k=v\\=x", IniLineKind::keyValue, "k", "v\\=x"},
        {"k==v", IniLineKind::keyValue, "k", "=v"},
        {"=1", IniLineKind::keyValue, "", "1"},
        {"k=", IniLineKind::keyValue, "k", ""},
        {"a\\ =1", IniLineKind::keyValue, "a\\", "1"},
        {"no separator", IniLineKind::other, "", ""},
        {"only\\=escaped", IniLineKind::other, "", ""},
    };
    for (const LineCase& c : cases) {
        // Key and value start as stale, so the cases that expect empty strings show the parser
        // clears them for lines without a pair.
        std::string key = "stale";
        std::string value = "stale";
        EXPECT_EQ(parseIniLine(c.line, key, value), c.kind) << c.line;
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(IniLineTest, EscapesEveryEqualsSignOfAKey)
{
    EXPECT_EQ(escapeIniKey("a=b=c"), "a\\=b\\=c");
    // In a\=b\==1 the signs at indexes 2 and 5 follow backslashes, so the first unescaped = is at
    // index 6.
    EXPECT_EQ(findIniSeparator("a\\=b\\==1"), 6u);
}

} // namespace
} // namespace scorchwire
