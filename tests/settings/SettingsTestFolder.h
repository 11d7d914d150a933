/*
 * Shared gtest base for the settings tests. It adds path joining and raw-byte file helpers that
 * work below the temporary root.
 */
#pragma once

#include "TempFolders.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace scorchwire::testing {

// A fresh temporary folder that XDG_DATA_HOME points at for the duration of one test.
class SettingsTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/scorchwire-settings-XXXXXX";
        // mkdtemp writes the unique name into pattern, which root then copies. On failure the
        // ASSERT returns from SetUp before XDG_DATA_HOME is set.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        ::setenv("XDG_DATA_HOME", root.c_str(), 1);
    }

    // Unsets the variable instead of restoring any earlier value.
    void TearDown() override
    {
        ::unsetenv("XDG_DATA_HOME");
        scorchwire::test::removeFolder(root);
    }

    std::string path(const std::string& name) const { return root + "/" + name; }

    static void writeFile(const std::string& file, const std::string& bytes)
    {
        // Creates or truncates the file. An open failure is silent and shows up only in later
        // checks.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // A missing file reads as an empty string.
    static std::string readFile(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // True only when the file opens for reading, so an existing file without read permission
    // counts as absent.
    static bool exists(const std::string& file)
    {
        std::ifstream in(file);
        return in.good();
    }

    std::string root;
};

} // namespace scorchwire::testing
