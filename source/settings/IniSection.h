#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>

namespace scorchwire {

// One named section of a settings file: key/value pairs in the order they were first added.
// Keys are compared byte for byte. References returned by value() stay valid while the section
// lives, even when more keys are added later.
class IniSection {
public:
    using Pair = std::pair<std::string, std::string>;

    explicit IniSection(std::string name) : sectionName(std::move(name)) {}

    const std::string& name() const { return sectionName; }

    // The value of the trimmed key; a missing key is appended with an empty value.
    std::string& value(const std::string& key);
    bool hasKey(const std::string& key) const;
    // The value of the trimmed key, or null; adds nothing.
    const std::string* find(const std::string& key) const;
    const std::deque<Pair>& pairs() const { return entries; }

private:
    std::string sectionName;
    std::deque<Pair> entries;
    std::map<std::string, std::size_t> positions;
};

} // namespace scorchwire
