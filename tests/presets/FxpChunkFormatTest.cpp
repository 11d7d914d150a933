/*
 * Builds .fxp and .fxb files byte by byte and checks what parseFxpChunk does with them. It must
 * hand back exactly the chunk a file carries. It must refuse files that name another plug-in, use
 * a chunkless format, declare a size the file cannot hold, or end early. Bytes that follow the
 * chunk are ignored.
 */
#include "presets/FxpChunkFormat.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

using namespace scorchwire;
using presettest::stateWith;

namespace {

void putBig(std::vector<uint8_t>& out, uint32_t value)
{
    // Writes the value big-endian, most significant byte first: 152 becomes 00 00 00 98.
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putText(std::vector<uint8_t>& out, const char* text)
{
    // Copies exactly four characters, without the terminating zero.
    out.insert(out.end(), text, text + 4);
}

// An .fxp program ("FPCh") or .fxb bank ("FBCh") file holding the chunk.
std::vector<uint8_t> fxFile(const char* format, const std::vector<uint8_t>& chunk, const char* id = "scwr",
                            uint32_t declaredSize = 0xffffffff)
{
    const bool bank = std::string(format) == "FBCh";
    std::vector<uint8_t> out;
    putText(out, "CcnK");
    putBig(out, 0);
    putText(out, format);
    putBig(out, 1);
    putText(out, id);
    putBig(out, 1);
    putBig(out, 1);
    // Seven four-byte fields make 28 bytes. With 28 bytes of padding and the size word the chunk
    // starts at 60; with 128 bytes of padding, for a bank, it starts at 160.
    out.insert(out.end(), bank ? 128 : 28, 0);
    // The all-ones default means the true chunk size; any other value is written as given, so a
    // test can make the declared size lie.
    putBig(out, declaredSize == 0xffffffff ? static_cast<uint32_t>(chunk.size()) : declaredSize);
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

const std::vector<uint8_t> kState =
    stateWith({0.5, 0, 0, 0, 0.125, 0.9, 0.5, 0, 0, 0.5, 0.5, 0.5, 0.5, 0, 0, 0, 0}, "Bank");

bool parses(const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> chunk;
    return parseFxpChunk(file.data(), file.size(), chunk);
}

} // namespace

TEST(FxpChunkFormat, ProgramChunkAt60AndBankChunkAt160)
{
    for (const char* format : {"FPCh", "FBCh"}) {
        const auto file = fxFile(format, kState);
        EXPECT_EQ(file.size(), (std::string(format) == "FBCh" ? 160u : 60u) + kState.size());
        std::vector<uint8_t> chunk;
        ASSERT_TRUE(parseFxpChunk(file.data(), file.size(), chunk)) << format;
        EXPECT_EQ(chunk, kState);
    }
}

TEST(FxpChunkFormat, RefusesOtherPluginsFormatsAndBadSizes)
{
    EXPECT_FALSE(parses(fxFile("FPCh", kState, "scwR")));
    EXPECT_FALSE(parses(fxFile("FBCh", kState, "abcd")));
    EXPECT_FALSE(parses(fxFile("FxCk", kState))) << "a program without chunk";
    EXPECT_FALSE(parses(fxFile("FxBk", kState))) << "a bank without chunk";
    // The chunk here is 152 bytes, so each bad size below differs from it: top bit set, far too
    // large, one over, or byte-swapped.
    EXPECT_FALSE(parses(fxFile("FPCh", kState, "scwr", 0x80000000u | 152u))) << "top bit set";
    EXPECT_FALSE(parses(fxFile("FPCh", kState, "scwr", 0x7fffffffu))) << "2 GB chunk, not present";
    EXPECT_FALSE(parses(fxFile("FPCh", kState, "scwr", 153))) << "one byte missing";
    EXPECT_FALSE(parses(fxFile("FPCh", kState, "scwr", 0x98000000u))) << "size written little-endian";
    EXPECT_FALSE(parses(fxFile("FPCh", {}))) << "empty chunk";
    EXPECT_FALSE(parses(fxFile("FPCh", std::vector<uint8_t>(kState.begin(), kState.begin() + 100))))
        << "a state cut before its values end";
    const auto good = fxFile("FBCh", kState);
    // Every prefix of a good bank, from zero bytes to one byte short, must be refused.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(parses(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length))))
            << length;
}

TEST(FxpChunkFormat, ExtraBytesAfterTheChunkAreIgnored)
{
    auto file = fxFile("FPCh", kState);
    file.insert(file.end(), 64, 0xee);
    std::vector<uint8_t> chunk;
    ASSERT_TRUE(parseFxpChunk(file.data(), file.size(), chunk));
    EXPECT_EQ(chunk, kState);
}
