#pragma once

#include "TempFolders.h"
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace scorchwire::x11test {

/** A folder of fake helper programs that stands in for PATH while it lives. */
class FakePrograms
{
public:
    FakePrograms()
    {
        char pattern[] = "/tmp/scorchwire-x11-XXXXXX";
        folder = mkdtemp(pattern);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", folder.c_str(), 1);
    }
    ~FakePrograms()
    {
        setenv("PATH", oldPath.c_str(), 1);
        scorchwire::test::removeFolder(folder);
    }
    /** A program that logs its arguments (one per line) to <name>.args and runs body. */
    void add(const std::string& name, const std::string& body)
    {
        const std::string file = folder + "/" + name;
        std::ofstream(file) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << folder << "/" << name
                            << ".args'\n"
                            << body << "\n";
        chmod(file.c_str(), 0755);
    }
    std::string args(const std::string& name) const
    {
        std::ifstream in(folder + "/" + name + ".args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string folder;
    std::string oldPath;
};

} // namespace scorchwire::x11test
