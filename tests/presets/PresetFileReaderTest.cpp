/*
 * Checks that readPresetFile reads a small regular file whole. It must refuse a missing or empty
 * file, a folder, a FIFO, a file over kMaxPresetFileBytes, an empty path and a device, leaving the
 * caller's vector untouched each time.
 */
#include "presets/PresetFileReader.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace scorchwire;
using presettest::TempFolder;
using presettest::writeFile;

TEST(PresetFileReader, ReadsASmallRegularFile)
{
    TempFolder f;
    writeFile(f / "p.vstpreset", {1, 2, 3});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readPresetFile(f / "p.vstpreset", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(PresetFileReader, RefusesWhatIsNotASmallRegularFile)
{
    TempFolder f;
    writeFile(f / "empty.vstpreset", {});
    ::mkdir((f / "folder.vstpreset").c_str(), 0755);
    ASSERT_EQ(::mkfifo((f / "fifo.vstpreset").c_str(), 0644), 0);
    // A sparse 2 GB file: refused by its size, never read.
    const int fd = ::open((f / "huge.fxb").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // 2LL << 30 is 2 GiB; ftruncate leaves the file sparse, so it takes no disk space.
    ASSERT_EQ(::ftruncate(fd, 2LL << 30), 0);
    ::close(fd);
    writeFile(f / "limit.fxp", std::vector<uint8_t>(kMaxPresetFileBytes + 1, 0));

    for (const char* name : {"missing.vstpreset", "empty.vstpreset", "folder.vstpreset", "fifo.vstpreset",
                             "huge.fxb", "limit.fxp"}) {
        // Starting from {9} shows whether a refusal clears or fills the vector.
        std::vector<uint8_t> bytes{9};
        EXPECT_FALSE(readPresetFile(f / name, bytes)) << name;
        EXPECT_EQ(bytes, std::vector<uint8_t>{9}) << name;
    }
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(readPresetFile("", bytes));
    EXPECT_FALSE(readPresetFile("/dev/zero", bytes));
}
