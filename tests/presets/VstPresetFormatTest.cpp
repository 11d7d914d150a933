/*
 * Tests the vstpreset writer and reader against each other and against bad input. The output of
 * buildVstPreset is checked byte by byte and read back. It is then reshuffled in ways the reader
 * must still accept, and damaged, cut short or replaced by noise in ways it must refuse. The
 * helpers read and write integers at byte offsets in host byte order, and parses keeps only the
 * reader's verdict.
 */
#include "presets/VstPresetFormat.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace scorchwire;
using presettest::stateWith;

namespace {

// 17 values, the count a processor state holds.
const std::vector<double> kValues = {0.1, 0.2, 0.3, 0.25, 0.375, 0.6, 0.7, 0.8, 1.0,
                                     0.11, 0.22, 0.33, 0.44, 0.0, 0.0, 0.5, 0.9};

int64_t int64At(const std::vector<uint8_t>& bytes, size_t offset)
{
    int64_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 8);
    return v;
}

int32_t int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

std::string textAt(const std::vector<uint8_t>& bytes, size_t offset, size_t count)
{
    return std::string(bytes.begin() + static_cast<long>(offset),
                       bytes.begin() + static_cast<long>(offset + count));
}

template <typename T>
void put(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

bool parses(const std::vector<uint8_t>& bytes)
{
    VstPresetChunks chunks;
    return parseVstPreset(bytes.data(), bytes.size(), chunks);
}

} // namespace

TEST(VstPresetFormat, WrittenLayoutOfA152ByteState)
{
    const auto state = stateWith(kValues, "Default");
    ASSERT_EQ(state.size(), 152u);
    const auto file = buildVstPreset(state.data(), state.size());
    // A 48-byte header, the 152-byte state and a 32-byte controller chunk put the list at 232. Its
    // 8-byte head and two 20-byte entries end the file at 280.
    ASSERT_EQ(file.size(), 280u);
    EXPECT_EQ(textAt(file, 0, 4), "VST3");
    EXPECT_EQ(int32At(file, 4), 1);
    // The class ID is stored as 32 hex characters, not as 16 bytes.
    EXPECT_EQ(textAt(file, 8, 32), "5653547363777253636F726368776972");
    EXPECT_EQ(int64At(file, 40), 232);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 48, file.begin() + 200), state);
    // The controller chunk checked here is an int32 3 followed by 28 zero bytes.
    EXPECT_EQ(int32At(file, 200), 3);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 204, file.begin() + 232), std::vector<uint8_t>(28, 0));
    EXPECT_EQ(textAt(file, 232, 4), "List");
    // Each entry is a 4-character id, a 64-bit offset and a 64-bit size.
    EXPECT_EQ(int32At(file, 236), 2);
    EXPECT_EQ(textAt(file, 240, 4), "Comp");
    EXPECT_EQ(int64At(file, 244), 48);
    EXPECT_EQ(int64At(file, 252), 152);
    EXPECT_EQ(textAt(file, 260, 4), "Cont");
    EXPECT_EQ(int64At(file, 264), 200);
    EXPECT_EQ(int64At(file, 272), 32);
}

TEST(VstPresetFormat, ReadsBackWhatItWrites)
{
    const auto state = stateWith(kValues, "Round Trip");
    const auto file = buildVstPreset(state.data(), state.size());
    VstPresetChunks chunks;
    ASSERT_TRUE(parseVstPreset(file.data(), file.size(), chunks));
    EXPECT_EQ(chunks.componentState, state);
    ASSERT_TRUE(chunks.hasControllerState);
    EXPECT_EQ(chunks.controllerState.size(), 32u);
}

TEST(VstPresetFormat, AcceptsAnyChunkOrderLowerCaseIdsAndExtraChunks)
{
    const auto state = stateWith(kValues, "X");
    auto file = buildVstPreset(state.data(), state.size());
    // Takes the list offset from the header instead of assuming 232.
    const size_t list = static_cast<size_t>(int64At(file, 40));
    // Swap the two entries: "Cont" first.
    std::vector<uint8_t> comp(file.begin() + static_cast<long>(list + 8), file.begin() + static_cast<long>(list + 28));
    std::copy(file.begin() + static_cast<long>(list + 28), file.begin() + static_cast<long>(list + 48),
              file.begin() + static_cast<long>(list + 8));
    std::copy(comp.begin(), comp.end(), file.begin() + static_cast<long>(list + 28));
    // Bytes 8 to 39 are the class ID; lowering its hex digits must not change what it identifies.
    for (size_t i = 8; i < 40; ++i)
        file[i] = static_cast<uint8_t>(std::tolower(file[i]));
    // A third entry of another kind, and a count that claims more entries than there are.
    file.insert(file.end(), {'I', 'n', 'f', 'o', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The appended 20-byte entry follows the list directly. A count of 10000 shows that the reader
    // stops at the end of the data instead of refusing the file.
    put<int32_t>(file, list + 4, 10000);
    VstPresetChunks chunks;
    ASSERT_TRUE(parseVstPreset(file.data(), file.size(), chunks));
    EXPECT_EQ(chunks.componentState, state);
}

TEST(VstPresetFormat, RefusesDamagedAndForeignFiles)
{
    const auto state = stateWith(kValues, "Default");
    const auto good = buildVstPreset(state.data(), state.size());
    const size_t list = 232;
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"other plug-in's class ID", [](std::vector<uint8_t>& f) { f[39] = '0'; }},
        {"class ID not hexadecimal", [](std::vector<uint8_t>& f) { f[8] = 'G'; }},
        {"header magic", [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
        {"list offset zero", [](std::vector<uint8_t>& f) { put<int64_t>(f, 40, 0); }},
        {"list offset negative", [](std::vector<uint8_t>& f) { put<int64_t>(f, 40, -8); }},
        {"list offset past the end", [](std::vector<uint8_t>& f) { put<int64_t>(f, 40, 1 << 30); }},
        {"list offset big-endian", [](std::vector<uint8_t>& f) {
             // Writes 232 most significant byte first; read in the other byte order, that offset
             // lies far past the end.
             for (int i = 0; i < 8; ++i)
                 f[40 + i] = static_cast<uint8_t>(232ull >> (8 * (7 - i)));
         }},
        {"list magic", [](std::vector<uint8_t>& f) { f[232] = 'l'; }},
        {"no entries", [](std::vector<uint8_t>& f) { put<int32_t>(f, 236, 0); }},
        {"negative entry count", [](std::vector<uint8_t>& f) { put<int32_t>(f, 236, -1); }},
        {"no component chunk", [](std::vector<uint8_t>& f) { f[240] = 'X'; }},
        {"component past the end", [](std::vector<uint8_t>& f) { put<int64_t>(f, 244, 270); }},
        {"component size past the end", [](std::vector<uint8_t>& f) { put<int64_t>(f, 252, 1ll << 31); }},
        {"component offset overflows", [](std::vector<uint8_t>& f) {
             // Offset plus the 152-byte size goes past INT64_MAX here, so a wrapped sum could look
             // in range; the reader must still refuse.
             put<int64_t>(f, 244, INT64_MAX - 10);
         }},
        {"component size negative", [](std::vector<uint8_t>& f) { put<int64_t>(f, 252, -1); }},
        {"component shorter than its values", [](std::vector<uint8_t>& f) { put<int64_t>(f, 252, 100); }},
        {"controller chunk past the end", [](std::vector<uint8_t>& f) { put<int64_t>(f, 264, 1000); }},
        {"component state big-endian count", [](std::vector<uint8_t>& f) {
             // Byte 52 is the value count inside the component state, at 48 + 4; 17 << 24 is 17
             // with its bytes reversed.
             put<int32_t>(f, 52, 17 << 24);
             put<int64_t>(f, 252, 16);
         }},
    };
    (void)list;
    // The undamaged file must parse first, so each refusal below comes from that case's own
    // damage.
    ASSERT_TRUE(parses(good));
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so damage never adds up across cases.
        auto file = good;
        c.damage(file);
        EXPECT_FALSE(parses(file)) << c.what;
    }
}

TEST(VstPresetFormat, TruncationIsRefusedUnlessOnlyTheLastEntryIsCut)
{
    const auto state = stateWith(kValues, "Default");
    const auto good = buildVstPreset(state.data(), state.size());
    // 232 bytes before the list, 8 for its head and 20 for the component entry. From 260 to 279
    // only the controller entry is cut.
    const size_t componentEntryEnd = 260;
    for (size_t length = 0; length < good.size(); ++length) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
        VstPresetChunks chunks;
        const bool parsed = parseVstPreset(cut.data(), cut.size(), chunks);
        // As with the SDK's reader, the list ends at the first entry that is not all there.
        EXPECT_EQ(parsed, length >= componentEntryEnd) << length;
        if (parsed) {
            EXPECT_EQ(chunks.componentState, state);
            EXPECT_FALSE(chunks.hasControllerState);
        }
    }
}

TEST(VstPresetFormat, OnlyTheFirst128ListEntriesAreRead)
{
    const auto state = stateWith(kValues, "Default");
    auto file = buildVstPreset(state.data(), state.size());
    // 10,000 entries of another kind before the component entry.
    std::vector<uint8_t> filler(20, 0);
    std::memcpy(filler.data(), "Junk", 4);
    // Keeps "List" and its count, and the count is then raised to 10002.
    std::vector<uint8_t> list(file.begin() + 232, file.begin() + 240);
    put<int32_t>(list, 4, 10002);
    for (int i = 0; i < 10000; ++i)
        list.insert(list.end(), filler.begin(), filler.end());
    list.insert(list.end(), file.begin() + 240, file.end());
    // Cuts the file back to the list start and appends the new list. The header's list offset of
    // 232 still holds, and the component entry, now entry 10001, still points at byte 48.
    file.resize(232);
    file.insert(file.end(), list.begin(), list.end());
    EXPECT_FALSE(parses(file));
}

TEST(VstPresetFormat, RandomBytesAndRandomDamageNeverParseWrongly)
{
    // A fixed seed makes every run draw the same 2000 cases.
    std::mt19937 random(7);
    const auto state = stateWith(kValues, "Default");
    const auto good = buildVstPreset(state.data(), state.size());
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> noise(random() % 400);
        for (auto& b : noise)
            b = static_cast<uint8_t>(random());
        // Random data of 0 to 399 bytes is refused.
        EXPECT_FALSE(parses(noise));

        auto damaged = good;
        // One byte at a random place gets a random value. It may land in the state or the padding,
        // where the file stays valid.
        damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        VstPresetChunks chunks;
        if (parseVstPreset(damaged.data(), damaged.size(), chunks)) {
            // A change inside the data may still leave a valid file, never one that reads outside.
            EXPECT_LE(chunks.componentState.size(), damaged.size());
        }
    }
}
