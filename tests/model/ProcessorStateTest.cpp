/*
 * Checks the saved processor state's reader, writer and well-formedness test against one byte
 * layout: an 8-byte header with byte 0 set to 1 and a 32-bit count at offset 4, then that many
 * doubles, one name-length byte and the name bytes. The reader gets hand-built bytes whose count,
 * length and contents disagree. The writer's output is read back. isWellFormed must accept exactly
 * what write produces and refuse a state that is one byte longer, one byte shorter or has one
 * field changed.
 */
#include "model/ProcessorState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace scorchwire;

namespace {

// Builds a state whose header claims `count` values while `values` doubles of 0.25 follow, then a
// length byte of `nameLength` and the bytes of `name`. The two may disagree, so a cut-short name
// is a length of 4 followed by only three bytes.
std::vector<uint8_t> stateWithCount(int32_t count, int values, const std::string& name, int nameLength)
{
    std::vector<uint8_t> bytes(8);
    bytes[0] = 1;
    std::memcpy(bytes.data() + 4, &count, 4);
    for (int i = 0; i < values; ++i) {
        const double v = 0.25;
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + 8);
    }
    bytes.push_back(static_cast<uint8_t>(nameLength));
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

std::string nameOf(const processor_state::Contents& contents)
{
    // A reader that finds no usable name leaves name null; turning that into "(none)" lets each
    // case compare the name as a string.
    return contents.name ? std::string(contents.name, static_cast<size_t>(contents.nameLength)) : "(none)";
}

} // namespace

TEST(ProcessorState, ReadsOnlyWhatIsThere)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t valueCount;
        bool complete;
        std::string name;
    };
    std::vector<Case> cases = {
        {"count 20: values 0-16, name right after the 17th", stateWithCount(20, 17, "Lead", 4), 17, true, "Lead"},
        {"name length 0 is no name", stateWithCount(17, 17, "", 0), 17, true, "(none)"},
        {"name length 200 (a negative byte) is no name", stateWithCount(17, 17, std::string(200, 'x'), 200), 17, true, "(none)"},
        {"name cut short is no name", stateWithCount(17, 17, "Lea", 4), 17, true, "(none)"},
        {"count 0 holds nothing but the name", stateWithCount(0, 0, "Solo", 4), 0, true, "Solo"},
        {"negative count", stateWithCount(-5, 0, "Neg", 3), 0, true, "Neg"},
        {"values cut inside the sixth", stateWithCount(17, 5, "", 0), 5, false, "(none)"},
        {"header only", std::vector<uint8_t>(8, 0), 0, true, "(none)"},
    };
    // The case "values cut inside the sixth" was built as 8 + 5 * 8 + 1 = 49 bytes. Growing it to
    // 51 leaves three bytes after the fifth value, part of a sixth, so the reader must stop at
    // five and report the state incomplete.
    cases[6].bytes.resize(8 + 5 * 8 + 3);

    for (const auto& c : cases) {
        const auto contents = processor_state::read(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(contents.hasHeader) << c.what;
        EXPECT_EQ(contents.valueCount, c.valueCount) << c.what;
        EXPECT_EQ(contents.complete, c.complete) << c.what;
        // isComplete must agree, case by case, with the complete flag that read sets.
        EXPECT_EQ(processor_state::isComplete(c.bytes.data(), c.bytes.size()), c.complete) << c.what;
        for (int32_t i = 0; i < contents.valueCount; ++i)
            EXPECT_EQ(contents.values[i], 0.25) << c.what;
        EXPECT_EQ(nameOf(contents), c.name) << c.what;
    }

    // Five bytes cannot hold the 8-byte header, so nothing is read and the count stays 0.
    const std::vector<uint8_t> shorterThanTheHeader(5, 0xff);
    const auto none = processor_state::read(shorterThanTheHeader.data(), shorterThanTheHeader.size());
    EXPECT_FALSE(none.hasHeader);
    EXPECT_FALSE(none.complete);
    EXPECT_EQ(none.valueCount, 0);
    // A null buffer reads as having no header, whatever size is passed with it.
    EXPECT_FALSE(processor_state::read(nullptr, 100).hasHeader);
}

TEST(ProcessorState, WritesHeaderValuesAndTheNameCutTo127Bytes)
{
    double values[kNumParameters];
    for (int32_t i = 0; i < kNumParameters; ++i)
        values[i] = i / 16.0;
    uint8_t bytes[processor_state::kMaxBytes + 16];
    const std::string shortName = "Default";
    // 8 header bytes + 17 values * 8 + 1 length byte + the 7 bytes of "Default" = 152.
    ASSERT_EQ(processor_state::write(values, shortName.data(), shortName.size(), bytes), 152);
    const auto contents = processor_state::read(bytes, 152);
    EXPECT_TRUE(contents.complete);
    EXPECT_EQ(contents.valueCount, kNumParameters);
    for (int32_t i = 0; i < kNumParameters; ++i)
        EXPECT_EQ(contents.values[i], values[i]);
    EXPECT_EQ(nameOf(contents), "Default");
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[4], 17);

    const std::string longName(150, 'n');
    // A 150-byte name is cut to 127, so the state reaches its largest size, 8 + 136 + 1 + 127 =
    // 272 bytes, and that must equal kMaxBytes.
    EXPECT_EQ(processor_state::write(values, longName.data(), longName.size(), bytes), processor_state::kMaxBytes);
    // Offset 144 = 8 + 17 * 8 is the name-length byte.
    EXPECT_EQ(bytes[144], 127);
    EXPECT_EQ(nameOf(processor_state::read(bytes, processor_state::kMaxBytes)), std::string(127, 'n'));
}

TEST(ProcessorState, WellFormedIsExactlyWhatTheWriterProduces)
{
    double values[kNumParameters] = {};
    uint8_t bytes[processor_state::kMaxBytes];
    const std::string name = "Lead";
    const auto size = static_cast<size_t>(processor_state::write(values, name.data(), name.size(), bytes));
    EXPECT_TRUE(processor_state::isWellFormed(bytes, size));
    // An empty name is also well-formed: a length byte of 0 and no name bytes.
    EXPECT_TRUE(processor_state::isWellFormed(bytes, processor_state::write(values, "", 0, bytes)));

    std::vector<uint8_t> written(bytes, bytes + processor_state::write(values, name.data(), name.size(), bytes));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each case starts from the 149 bytes written for "Lead" and changes one thing.
    std::vector<Case> cases = {{"one byte short", written}, {"one byte more", written},
                               {"sixteen values", written}, {"name length 128", written}};
    cases[0].bytes.pop_back();
    cases[1].bytes.push_back(0);
    // A header count of 16 is refused even though the bytes after it could still be read.
    cases[2].bytes[4] = 16;
    // Length 128 with 128 name bytes ("Lead" and then 'x') is consistent in size but longer than
    // the 127 the writer ever produces.
    cases[3].bytes[144] = 128;
    cases[3].bytes.resize(145 + 128, 'x');
    for (const auto& c : cases)
        EXPECT_FALSE(processor_state::isWellFormed(c.bytes.data(), c.bytes.size())) << c.what;
}
