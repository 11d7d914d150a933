#pragma once

#include <string>

namespace scorchwire {

// What one line of a settings file is.
enum class IniLineKind : int {
    empty = 0,
    comment = 1,
    sectionHeader = 2,
    keyValue = 3,
    other = 4,
};

// Removes spaces, tabs, line feeds, vertical tabs, form feeds and carriage returns from both ends.
std::string trimIni(const std::string& text);

// Classifies one line; for a header `key` receives the section name, for a pair the key (with
// "\=" unescaped) and the value.
IniLineKind parseIniLine(const std::string& line, std::string& key, std::string& value);

// Position of the first "=" that is not written as "\=", or npos.
std::size_t findIniSeparator(const std::string& line);

// A key as written in a file: "=" escaped as "\=".
std::string escapeIniKey(const std::string& key);

} // namespace scorchwire
