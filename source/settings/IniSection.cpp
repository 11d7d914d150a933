/*
 * Looks up and creates the values of one settings section. A map from trimmed key to deque index
 * gives byte-exact lookups, while the deque keeps insertion order and keeps references stable as
 * pairs are appended.
 */
#include "settings/IniSection.h"

#include "settings/IniLine.h"

namespace scorchwire {

std::string& IniSection::value(const std::string& key)
{
    std::string trimmed = trimIni(key);
    const auto found = positions.find(trimmed);
    if (found != positions.end())
        return entries[found->second].second;
    // The index is taken before emplace_back, so it equals the position the new pair gets.
    positions.emplace(trimmed, entries.size());
    entries.emplace_back(std::move(trimmed), std::string());
    return entries.back().second;
}

bool IniSection::hasKey(const std::string& key) const
{
    return find(key) != nullptr;
}

const std::string* IniSection::find(const std::string& key) const
{
    const auto found = positions.find(trimIni(key));
    return found == positions.end() ? nullptr : &entries[found->second].second;
}

} // namespace scorchwire
