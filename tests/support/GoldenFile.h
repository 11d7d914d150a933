#pragma once

// Golden records: a text file of "key value" lines kept in tests/golden/. A test compares what
// it computes now with the record; with SCORCHWIRE_WRITE_GOLDEN=1 in the environment it writes
// the record anew instead (only when the sound or an answer is meant to change).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

// 64-bit FNV-1a: a checksum of bytes, enough to tell any changed bit apart.
class Fnv1a {
public:
    void add(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 0x100000001b3ull;
        }
    }
    std::string hex() const
    {
        char text[17];
        std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
        return text;
    }

private:
    uint64_t value = 0xcbf29ce484222325ull;
};

inline bool writing()
{
    const char* flag = std::getenv("SCORCHWIRE_WRITE_GOLDEN");
    return flag && std::strcmp(flag, "1") == 0;
}

inline std::string path(const std::string& name)
{
    return std::string(SCORCHWIRE_GOLDEN_DIR) + "/" + name;
}

// Lines in order; each line is "key<TAB>value".
using Record = std::vector<std::pair<std::string, std::string>>;

inline Record read(const std::string& name)
{
    Record record;
    std::ifstream in(path(name));
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            record.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return record;
}

inline void write(const std::string& name, const Record& record)
{
    std::map<std::string, int> seen;
    for (const auto& entry : record)
        ASSERT_EQ(++seen[entry.first], 1) << name << ": the key " << entry.first << " repeats";
    std::ofstream out(path(name));
    for (const auto& [key, value] : record)
        out << key << '\t' << value << '\n';
}

// Compares the record computed now with the stored one, naming every key whose value differs
// (at most a screenful of them), or writes it when asked to.
inline void check(const std::string& name, const Record& now)
{
    if (writing()) {
        write(name, now);
        return;
    }
    const Record stored = read(name);
    ASSERT_FALSE(stored.empty()) << "no golden record " << path(name)
                                 << "; write it with SCORCHWIRE_WRITE_GOLDEN=1";
    std::map<std::string, std::string> expected(stored.begin(), stored.end());
    int reported = 0;
    for (const auto& [key, value] : now) {
        auto found = expected.find(key);
        if (found == expected.end()) {
            ADD_FAILURE() << name << ": " << key << " is not in the record";
        } else if (found->second != value) {
            ADD_FAILURE() << name << ": " << key << "\n  was: " << found->second
                          << "\n  now: " << value;
        } else {
            expected.erase(found);
            continue;
        }
        if (++reported >= 20)
            return;
        expected.erase(key);
    }
    for (const auto& [key, value] : expected)
        if (reported++ < 20)
            ADD_FAILURE() << name << ": " << key << " is no longer produced";
}

} // namespace golden
