#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace scorchwire::test {

// Removes a test's temporary folder and all it holds; a folder already gone is no error.
inline void removeFolder(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// Makes a fresh /tmp/<prefix>-XXXXXX the plug-in's data home (XDG_DATA_HOME), so that no test
// touches the user's presets and settings; the folders are removed when the test program exits.
// Returns the folder ("" when it cannot be made).
inline std::string usePrivateDataHome(const std::string& prefix)
{
    struct Folders {
        std::vector<std::string> paths;
        ~Folders()
        {
            for (const std::string& path : paths)
                removeFolder(path);
        }
    };
    static Folders made;
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make " << pattern;
        return "";
    }
    ::setenv("XDG_DATA_HOME", pattern.c_str(), 1);
    made.paths.push_back(pattern);
    return pattern;
}

} // namespace scorchwire::test
