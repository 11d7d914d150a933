#pragma once

#include "settings/IniSection.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace scorchwire {

// Where and how a model is saved.
struct IniTarget {
    std::string path;
    bool prettyLayout = false; // "key = value" and a blank line between sections
};

// The in-memory model of a settings file: sections in the order they were first added, section
// names compared byte for byte. A model lives only for one reading or one save.
class IniFile {
public:
    // Files larger than this are treated as unreadable, so that a damaged file cannot make the
    // plug-in allocate without bound; a settings file is a few hundred bytes.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

    // Empties the model, then reads the file; false when the path is empty or the file cannot be
    // read (the model then stays empty).
    bool load(const std::string& path);
    // Empties the model, then reads these bytes as if they were a file's content.
    void loadText(const std::string& bytes);

    // The section of the trimmed name; a missing section is appended empty. References stay
    // valid while the model lives.
    IniSection& section(const std::string& name);
    bool hasSection(const std::string& name) const;
    // The section of the trimmed name, or null; adds nothing.
    const IniSection* find(const std::string& name) const;
    const std::deque<IniSection>& sections() const { return sectionList; }

    // Writes a new file, or merges into an existing one keeping its comments, blank lines,
    // byte order mark and layout where they still agree with the model.
    bool save(const IniTarget& target) const;

private:
    void clear();
    void loadLines(const std::vector<std::string>& lines);
    bool writeFresh(const IniTarget& target) const;
    bool writeMerged(const IniTarget& target) const;

    std::deque<IniSection> sectionList;
    std::map<std::string, std::size_t> positions;
};

} // namespace scorchwire
