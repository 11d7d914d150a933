/*
 * Loads, queries and saves settings as INI text. Reading splits the bytes into lines and feeds the
 * results of parseIniLine into a deque of sections indexed by name. Saving writes a missing file
 * from the model. An existing file is instead reread and rewritten line by line, which keeps
 * comments, blank lines, key order and spacing, drops what the model lacks and inserts what is
 * new. Both load paths clear the model first.
 */
#include "settings/IniFile.h"

#include "settings/IniLine.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <set>

namespace scorchwire {

namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kWhitespace = " \t\n\v\f\r";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A file's text split into lines, with its byte order mark noted and removed.
struct IniText {
    std::vector<std::string> lines;
    bool byteOrderMark = false;
};

IniText splitLines(const std::string& bytes)
{
    IniText text;
    std::size_t start = 0;
    if (bytes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
        text.byteOrderMark = true;
        start = kByteOrderMark.size();
    }
    // An empty file, or one holding only a byte order mark, yields no lines. "a\n" yields "a" and
    // an empty last line, which a merged save joins back into the same trailing newline.
    if (start == bytes.size())
        return text;
    std::string line;
    for (std::size_t i = start; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == '\n') {
            text.lines.push_back(std::move(line));
            line.clear();
        } else if (byte != '\0' && byte != '\r') {
            line.push_back(byte);
        }
    }
    text.lines.push_back(std::move(line));
    return text;
}

bool readBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    if (path.empty())
        return false;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    char chunk[4096];
    // The loop stops once more than kMaxFileBytes are held. A file of exactly that size still
    // passes after its final short read, and one byte more fails.
    while (bytes.size() <= IniFile::kMaxFileBytes) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.append(chunk, got);
        if (got < sizeof chunk)
            break;
    }
    return !std::ferror(file.get()) && bytes.size() <= IniFile::kMaxFileBytes;
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and a failing close also fails the save.
    return (std::fclose(file) == 0) && written;
}

std::string pairLine(const std::string& key, const std::string& value, bool prettyLayout)
{
    std::string line = escapeIniKey(key);
    // A key ending in a backslash would otherwise read back as an escaped "=".
    if (!prettyLayout && !line.empty() && line.back() == '\\')
        line += ' ';
    line += prettyLayout ? " = " : "=";
    line += trimIni(value);
    return line;
}

std::string headerLine(const std::string& name)
{
    return "[" + name + "]";
}

// Replaces the value of a key/value line, keeping everything up to where the old value began.
std::string replaceValue(const std::string& line, const std::string& value, bool prettyLayout)
{
    const std::size_t separator = findIniSeparator(line);
    const std::size_t valueStart = line.find_first_not_of(kWhitespace, separator + 1);
    const std::size_t valuePlace = valueStart == std::string::npos ? line.size() : valueStart;
    std::string replaced = line.substr(0, valuePlace);
    // In pretty layout a value that sat right after "=" gets one space, so "gain=3" rewritten to 4
    // becomes "gain= 4". Other spacing is kept as it was.
    if (prettyLayout && valuePlace == separator + 1)
        replaced += ' ';
    return replaced + trimIni(value);
}

} // namespace

void IniFile::clear()
{
    sectionList.clear();
    positions.clear();
}

bool IniFile::load(const std::string& path)
{
    clear();
    std::string bytes;
    if (!readBytes(path, bytes))
        return false;
    loadLines(splitLines(bytes).lines);
    return true;
}

void IniFile::loadText(const std::string& bytes)
{
    clear();
    loadLines(splitLines(bytes).lines);
}

void IniFile::loadLines(const std::vector<std::string>& lines)
{
    IniSection* current = nullptr;
    std::string key;
    std::string value;
    for (const std::string& line : lines) {
        switch (parseIniLine(line, key, value)) {
        case IniLineKind::sectionHeader:
            current = &section(key);
            break;
        case IniLineKind::keyValue:
            // Pairs before the first header belong to no section and are dropped. A repeated key
            // keeps its last value, and a repeated header reopens the same section.
            if (current)
                current->value(key) = value;
            break;
        default:
            break;
        }
    }
}

IniSection& IniFile::section(const std::string& name)
{
    std::string trimmed = trimIni(name);
    const auto found = positions.find(trimmed);
    if (found != positions.end())
        return sectionList[found->second];
    // The deque keeps earlier section references valid when a section is appended, and positions
    // maps the trimmed name to its index.
    positions.emplace(trimmed, sectionList.size());
    sectionList.emplace_back(std::move(trimmed));
    return sectionList.back();
}

bool IniFile::hasSection(const std::string& name) const
{
    return find(name) != nullptr;
}

const IniSection* IniFile::find(const std::string& name) const
{
    const auto found = positions.find(trimIni(name));
    return found == positions.end() ? nullptr : &sectionList[found->second];
}

bool IniFile::save(const IniTarget& target) const
{
    if (target.path.empty())
        return false;
    struct stat info;
    // A file that exists but cannot be read, for example one larger than kMaxFileBytes, makes the
    // save return false without writing.
    return ::stat(target.path.c_str(), &info) == 0 ? writeMerged(target) : writeFresh(target);
}

bool IniFile::writeFresh(const IniTarget& target) const
{
    std::string bytes;
    for (const IniSection& current : sectionList) {
        // No newline follows the last line, and a section without pairs still writes its header.
        if (!bytes.empty())
            bytes += target.prettyLayout ? "\n\n" : "\n";
        bytes += headerLine(current.name());
        for (const IniSection::Pair& pair : current.pairs())
            bytes += "\n" + pairLine(pair.first, pair.second, target.prettyLayout);
    }
    return writeBytes(target.path, bytes);
}

bool IniFile::writeMerged(const IniTarget& target) const
{
    std::string bytes;
    if (!readBytes(target.path, bytes))
        return false;
    const IniText old = splitLines(bytes);
    IniFile oldModel;
    oldModel.loadLines(old.lines);

    std::vector<std::string> output;
    const IniSection* current = nullptr; // the retained section being walked, if any
    bool afterDroppedHeader = false;
    // New keys are inserted here, just after the header or the last kept pair of the section being
    // walked, so they come ahead of any comments or blank lines that follow.
    std::size_t insertionPoint = 0;
    // A section that occurs twice in the file gets its new keys only once.
    std::set<std::string> finished;

    const auto finishSection = [&]() {
        if (!current)
            return;
        if (finished.insert(current->name()).second) {
            // before is never null: current was found by a header name from the old file, so the
            // old model holds that section too.
            const IniSection* before = oldModel.find(current->name());
            std::vector<std::string> added;
            for (const IniSection::Pair& pair : current->pairs())
                if (!before->hasKey(pair.first))
                    added.push_back(pairLine(pair.first, pair.second, target.prettyLayout));
            output.insert(output.begin() + std::ptrdiff_t(insertionPoint), added.begin(), added.end());
        }
        current = nullptr;
    };

    std::string key;
    std::string value;
    for (const std::string& line : old.lines) {
        switch (parseIniLine(line, key, value)) {
        case IniLineKind::sectionHeader:
            finishSection();
            current = find(key);
            // Sections the model lacks are dropped together with their pairs, although comments
            // inside them are still copied.
            afterDroppedHeader = current == nullptr;
            if (current) {
                output.push_back(line);
                insertionPoint = output.size();
            }
            break;
        case IniLineKind::keyValue: {
            const std::string* newValue = current ? current->find(key) : nullptr;
            if (!newValue)
                break;
            const std::string trimmedValue = trimIni(*newValue);
            // A line with an unchanged value is copied byte for byte, and pairs the model no
            // longer has are dropped.
            output.push_back(trimmedValue == value ? line : replaceValue(line, trimmedValue, target.prettyLayout));
            insertionPoint = output.size();
            break;
        }
        case IniLineKind::empty:
            // Only the first blank line after a dropped header is skipped, so removing a section
            // leaves no double gap.
            if (afterDroppedHeader)
                afterDroppedHeader = false;
            else
                output.push_back(line);
            break;
        case IniLineKind::comment:
            output.push_back(line);
            break;
        case IniLineKind::other:
            break;
        }
    }
    finishSection();

    for (const IniSection& added : sectionList) {
        if (oldModel.hasSection(added.name()))
            continue;
        // Sections new to the file are appended in model order, after a blank line in pretty
        // layout unless the output already ends in one.
        if (target.prettyLayout && !output.empty() && !output.back().empty())
            output.emplace_back();
        output.push_back(headerLine(added.name()));
        for (const IniSection::Pair& pair : added.pairs())
            output.push_back(pairLine(pair.first, pair.second, target.prettyLayout));
    }

    // The old byte order mark is written back. Lines are joined without a final "\n", so a
    // trailing newline survives only as the empty last line.
    std::string merged = old.byteOrderMark ? kByteOrderMark : std::string();
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (i > 0)
            merged += '\n';
        merged += output[i];
    }
    return writeBytes(target.path, merged);
}

} // namespace scorchwire
