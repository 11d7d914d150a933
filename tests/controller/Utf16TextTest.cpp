/*
 * Checks the conversion from UTF-8 into a 128-unit String128 and the reverse: valid text decodes
 * unit by unit, each broken sequence becomes one U+FFFD and decoding resumes after it, and output
 * is cut to fit with a terminator without splitting a surrogate pair.
 */
#include "controller/Utf16Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace scorchwire {
namespace {

std::vector<char16_t> converted(const std::string& text)
{
    Steinberg::Vst::String128 dest;
    // The destination is filled with a non-zero value first, so a case only passes if the
    // converter writes its own terminator; converted stops at the first zero unit.
    std::fill(std::begin(dest), std::end(dest), char16_t(0x4242));
    utf8ToString128(text, dest);
    std::vector<char16_t> units;
    for (int i = 0; i < 128 && dest[i]; ++i)
        units.push_back(dest[i]);
    return units;
}

TEST(Utf16TextTest, DecodesUtf8AndReplacesWhatIsNot)
{
    struct Case {
        std::string text;
        std::vector<char16_t> units;
    };
    // A character outside the basic plane becomes a two-unit surrogate pair; an overlong form, an
    // encoded surrogate and a sequence cut off at the end each give exactly one U+FFFD.
    const Case cases[] = {
        {"Lead", {'L', 'e', 'a', 'd'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x8E\xB8", {0xD83C, 0xDFB8}},
        {"a\0b", {'a'}},
        {"\xC0\xAF", {0xFFFD}},            // overlong
        {"\xED\xA0\x80", {0xFFFD}},        // encoded surrogate
        {"\xE2\x82", {0xFFFD}},             // cut short at the end
        {"\x80x", {0xFFFD, 'x'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.text), c.units) << c.text;
}

TEST(Utf16TextTest, CutsToFitWithoutSplittingASurrogatePair)
{
    // 300 characters are cut to 127 units, leaving the 128th slot for the terminator.
    EXPECT_EQ(converted(std::string(300, 'x')).size(), 127u);
    const std::string guitar = "\xF0\x9F\x8E\xB8";
    // 126 units plus a two-unit pair would need 128 units and a terminator, so the pair is dropped
    // whole rather than split, leaving 126.
    const std::vector<char16_t> units = converted(std::string(126, 'x') + guitar);
    EXPECT_EQ(units.size(), 126u);
}

TEST(Utf16TextTest, EncodesUtf16AsUtf8UpToNulOrCapacity)
{
    for (const std::string text : {"Lead", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xB8 riff"}) {
        Steinberg::Vst::String128 units{};
        utf8ToString128(text, units);
        EXPECT_EQ(utf16ToUtf8(units, 128), text);
    }
    const char16_t loneSurrogate[] = {'a', 0xD800, 'b', 0};
    // A lone high surrogate is written as U+FFFD, whose UTF-8 form is the three bytes EF BF BD.
    EXPECT_EQ(utf16ToUtf8(loneSurrogate, 4), "a\xEF\xBF\xBD" "b");
    const char16_t unterminated[] = {'a', 'b', 'c'};
    // The capacity limits reading even with no terminator present: 2 units give "ab".
    EXPECT_EQ(utf16ToUtf8(unterminated, 2), "ab");
    const char16_t pairCut[] = {0xD83C, 0xDFB8};
    EXPECT_EQ(utf16ToUtf8(pairCut, 1), "\xEF\xBF\xBD") << "half a pair at the capacity's end";
}

} // namespace
} // namespace scorchwire
