// Fuzzes the settings-file reader and the merge writer. Input layout: byte 0 chooses the layout,
// byte 1 where the rest splits into the old file's bytes and the bytes the new model is read from.
// Beyond memory safety it checks that a merge leaves a file that reads back as exactly the model
// and that a second merge of the same model changes nothing.
#include "settings/IniFile.h"
#include "settings/IniLine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Model = std::map<std::string, std::map<std::string, std::string>>;

Model contents(const scorchwire::IniFile& file)
{
    Model model;
    for (const scorchwire::IniSection& section : file.sections())
        for (const scorchwire::IniSection::Pair& pair : section.pairs())
            model[section.name()][pair.first] = pair.second;
    for (const scorchwire::IniSection& section : file.sections())
        model[section.name()];
    return model;
}

char scratchFolder[] = "/tmp/scorchwire-ini-fuzz-XXXXXX";

void removeScratchFolder()
{
    ::rmdir(scratchFolder);
}

const std::string& scratchFile()
{
    static const std::string path = [] {
        if (!::mkdtemp(scratchFolder))
            std::abort();
        std::atexit(removeScratchFolder);
        return std::string(scratchFolder) + "/Scorchwire.conf";
    }();
    return path;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace scorchwire;
    if (size < 2)
        return 0;
    const bool prettyLayout = data[0] & 1;
    const std::size_t split = (size - 2) * data[1] / 256;
    const std::string oldBytes(reinterpret_cast<const char*>(data) + 2, split);
    const std::string newBytes(reinterpret_cast<const char*>(data) + 2 + split, size - 2 - split);

    std::string key;
    std::string value;
    parseIniLine(oldBytes, key, value);

    IniFile model;
    model.loadText(newBytes);
    const std::string& path = scratchFile();
    const IniTarget target{path, prettyLayout};

    writeFile(path, oldBytes);
    check(model.save(target));
    IniFile reread;
    check(reread.load(path));
    check(contents(reread) == contents(model));
    const std::string merged = readFile(path);
    check(model.save(target));
    check(readFile(path) == merged);

    std::remove(path.c_str());
    check(model.save(target));
    check(reread.load(path));
    check(contents(reread) == contents(model));
    return 0;
}
