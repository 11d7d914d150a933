/*
 * Parses a single INI line into a kind, a key and a value. It also holds the trimming, separator
 * search and key escaping that the settings reader and writer share.
 */
#include "settings/IniLine.h"

namespace scorchwire {

namespace {

constexpr const char* kWhitespace = " \t\n\v\f\r";
const std::string kEscapedEquals = "\\=";

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not rescanned.
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

} // namespace

std::string trimIni(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kWhitespace);
    return text.substr(first, last - first + 1);
}

std::size_t findIniSeparator(const std::string& line)
{
    // Each "\=" becomes two spaces, which hides its "=" while keeping every later position the
    // same. In "a\=b=c" the separator found is at index 4.
    return replaceAll(line, kEscapedEquals, "  ").find('=');
}

std::string escapeIniKey(const std::string& key)
{
    return replaceAll(key, "=", kEscapedEquals);
}

IniLineKind parseIniLine(const std::string& line, std::string& key, std::string& value)
{
    key.clear();
    value.clear();
    std::string text = trimIni(line);
    if (text.empty())
        return IniLineKind::empty;
    if (text[0] == ';')
        return IniLineKind::comment;
    if (text[0] == '[') {
        // Text from the first ";" on is cut and the last "]" ends the name, so "[Audio] ; note"
        // gives "Audio". A line starting with "[" that has no "]" is parsed as a pair instead.
        const std::size_t semicolon = text.find(';');
        if (semicolon != std::string::npos)
            text.resize(semicolon);
        const std::size_t close = text.rfind(']');
        if (close != std::string::npos) {
            key = trimIni(text.substr(1, close - 1));
            return IniLineKind::sectionHeader;
        }
    }
    const std::size_t separator = findIniSeparator(text);
    if (separator == std::string::npos)
        return IniLineKind::other;
    key = replaceAll(trimIni(text.substr(0, separator)), kEscapedEquals, "=");
    value = trimIni(text.substr(separator + 1));
    return IniLineKind::keyValue;
}

} // namespace scorchwire
