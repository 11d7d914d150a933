/*
 * Checks how the edit controller treats notify messages from the processor and hands them to an
 * attached FakeEditor: scope bytes, meter levels, preset names, component chunks, integer flags
 * and text. Each test attaches the editor through setEditor, then compares what the editor and the
 * controller recorded; detaching it shows which messages still act on the controller. The return
 * values fix which messages are answered kResultOk and which kResultFalse, and the malformed cases
 * expect error results rather than crashes.
 */
#include "ControllerTestSupport.h"

#include "model/ParameterTable.h"

#include <cstring>
#include <numeric>

namespace scorchwire {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using testing::ascii;
using testing::binaryMessage;
using testing::intMessage;

class ControllerMessagesTest : public testing::ControllerTest {
protected:
    // Program 0 of the controller's program list, as ASCII, to see what a preset-name message
    // renamed.
    std::string programName()
    {
        String128 name{};
        controller->getProgramName(kProgramListId, 0, name);
        return ascii(name);
    }

    testing::FakeEditor editor;
};

TEST_F(ControllerMessagesTest, ScopeBytesReachTheEditorCutToOneRing)
{
    controller->setEditor(&editor);
    // Each size carries a counting byte pattern. Up to 16384 bytes the editor must see the payload
    // unchanged, and 20000 bytes must arrive as their first 16384.
    for (const uint32 size : {0u, 100u, 16384u, 20000u}) {
        std::vector<int8_t> bytes(size);
        std::iota(bytes.begin(), bytes.end(), int8_t(0));
        EXPECT_EQ(controller->notify(binaryMessage("AudioData", bytes.data(), size).get()), kResultOk) << size;
        bytes.resize(std::min<uint32>(size, 16384));
        EXPECT_EQ(editor.scope, bytes) << size;
    }
    controller->setEditor(nullptr);
    // After detaching, the message is still answered kResultOk, but the old editor's call count
    // does not move.
    const int calls = editor.scopeCalls;
    EXPECT_EQ(controller->notify(binaryMessage("AudioData", "x", 1).get()), kResultOk);
    EXPECT_EQ(editor.scopeCalls, calls);
}

TEST_F(ControllerMessagesTest, MeterLevelsNeedExactlyEightBytes)
{
    controller->setEditor(&editor);
    // Three floats let the test send up to 12 bytes. Only an 8-byte payload, the first two floats,
    // is taken as a pair; 0, 4, 7, 9 and 12 bytes are refused without adding a reading.
    const float peaks[3] = {0.25f, 0.75f, 1.0f};
    EXPECT_EQ(controller->notify(binaryMessage("processmastervumeter", peaks, 8).get()), kResultOk);
    ASSERT_EQ(editor.meters.size(), 1u);
    EXPECT_EQ(editor.meters[0], std::make_pair(0.25f, 0.75f));
    for (const uint32 size : {0u, 4u, 7u, 9u, 12u})
        EXPECT_EQ(controller->notify(binaryMessage("processmastervumeter", peaks, size).get()), kResultFalse) << size;
    EXPECT_EQ(editor.meters.size(), 1u);
    controller->setEditor(nullptr);
    EXPECT_EQ(controller->notify(binaryMessage("processmastervumeter", peaks, 8).get()), kResultOk);
}

TEST_F(ControllerMessagesTest, PresetNameRenamesTheProgramAndRestartsOnlyWhenShownAnew)
{
    controller->setEditor(&editor);
    // The preset name is answered kResultFalse even though it reaches the editor and renames the
    // program.
    EXPECT_EQ(controller->notify(binaryMessage("sendpresetname", "Crunchy", 7).get()), kResultFalse);
    EXPECT_EQ(editor.presetName, "Crunchy");
    EXPECT_EQ(programName(), "Crunchy");
    String128 text{};
    controller->getParamStringByValue(kProgramChange, 0.0, text);
    EXPECT_EQ(ascii(text), "Crunchy");
    // Exactly one kParamValuesChanged restart, which lets the host reread the renamed
    // program-change value.
    EXPECT_EQ(handler.restarts, std::vector<int32>{kParamValuesChanged});

    // The same name again finds the program already named so, and no second restart follows.
    EXPECT_EQ(controller->notify(binaryMessage("sendpresetname", "Crunchy", 7).get()), kResultFalse);
    EXPECT_EQ(handler.restarts.size(), 1u);
}

TEST_F(ControllerMessagesTest, PresetNameWithoutEditorChangesNothing)
{
    // Without an editor the name is dropped: the program stays "Default" and no restart happens.
    EXPECT_EQ(controller->notify(binaryMessage("sendpresetname", "Crunchy", 7).get()), kResultFalse);
    EXPECT_EQ(programName(), "Default");
    EXPECT_TRUE(handler.restarts.empty());
}

TEST_F(ControllerMessagesTest, PresetNameIsReadOnlyWithinItsPayload)
{
    controller->setEditor(&editor);
    // An embedded NUL ends the name, so "Ab" is kept and "cd" is dropped.
    const char inner[] = {'A', 'b', 0, 'c', 'd'};
    controller->notify(binaryMessage("sendpresetname", inner, sizeof inner).get());
    EXPECT_EQ(editor.presetName, "Ab");
    EXPECT_EQ(programName(), "Ab");

    const std::string longName(300, 'n'); // no terminator, longer than a program name can be
    controller->notify(binaryMessage("sendpresetname", longName.data(), uint32(longName.size())).get());
    EXPECT_EQ(editor.presetName, longName);
    // The editor gets all 300 bytes, while the program name stops at 127 characters, leaving the
    // last of String128's 128 slots for the terminator.
    EXPECT_EQ(programName(), std::string(127, 'n'));

    const char notUtf8[] = {'\xC3', '(', '\xFF'};
    controller->notify(binaryMessage("sendpresetname", notUtf8, sizeof notUtf8).get());
    String128 name{};
    controller->getProgramName(kProgramListId, 0, name);
    // Each invalid byte becomes U+FFFD: 0xC3 is not followed by a continuation byte, so it gives
    // FFFD and then '('; 0xFF gives FFFD, and the terminator follows.
    EXPECT_EQ(name[0], 0xFFFD);
    EXPECT_EQ(name[1], '(');
    EXPECT_EQ(name[2], 0xFFFD);
    EXPECT_EQ(name[3], 0);

    // A null, empty payload gives an empty name without failing.
    controller->notify(binaryMessage("sendpresetname", nullptr, 0).get());
    EXPECT_EQ(editor.presetName, "");
}

TEST_F(ControllerMessagesTest, ComponentChunkGoesToTheEditor)
{
    const uint8 chunk[] = {1, 0, 0, 0, 17, 0, 0, 0, 9};
    // Without an editor the chunk is refused; once the editor is attached, it receives the nine
    // bytes unchanged.
    EXPECT_EQ(controller->notify(binaryMessage("copycomponentchunk", chunk, sizeof chunk).get()), kResultFalse);
    controller->setEditor(&editor);
    EXPECT_EQ(controller->notify(binaryMessage("copycomponentchunk", chunk, sizeof chunk).get()), kResultOk);
    EXPECT_EQ(editor.chunk, std::vector<uint8_t>(chunk, chunk + sizeof chunk));
}

TEST_F(ControllerMessagesTest, IntMessages)
{
    EXPECT_EQ(controller->notify(intMessage("sendcurrentpresetindex", 3).get()), kResultFalse);
    // Before setEditor the index never reaches the editor, which keeps its starting value of -1.
    EXPECT_EQ(editor.presetIndex, -1);
    controller->setEditor(&editor);
    EXPECT_EQ(controller->notify(intMessage("sendcurrentpresetindex", 3).get()), kResultFalse);
    EXPECT_EQ(editor.presetIndex, 3);
    // Only isNKS is acknowledged; the next two messages are answered kResultFalse.
    EXPECT_EQ(controller->notify(intMessage("isNKS", 0).get()), kResultOk);
    EXPECT_EQ(controller->notify(intMessage("askpresonus", 1).get()), kResultFalse);
    EXPECT_EQ(controller->notify(binaryMessage("MidiNote", "0123456789abcdef", 16).get()), kResultFalse);
}

TEST_F(ControllerMessagesTest, MalformedMessagesNeverCrash)
{
    controller->setEditor(&editor);
    // A null message is the one case reported as kInvalidArgument; every malformed message below
    // gives kResultFalse.
    EXPECT_EQ(controller->notify(nullptr), kInvalidArgument);

    auto noId = binaryMessage("AudioData", "x", 1, nullptr);
    EXPECT_EQ(controller->notify(noId.get()), kResultFalse);

    auto noAttributes = binaryMessage("AudioData", "x", 1);
    // The fake message then offers no attribute list at all.
    noAttributes->withAttributes = false;
    EXPECT_EQ(controller->notify(noAttributes.get()), kResultFalse);

    testing::FakeMessage empty;
    // The right message ID, but with no attributes set.
    empty.setMessageID("BinaryMessage");
    EXPECT_EQ(controller->notify(&empty), kResultFalse);

    // An attribute of the wrong type is not there.
    EXPECT_EQ(controller->notify(intMessage("processmastervumeter", 8, "BinaryMessage").get()), kResultFalse);
    EXPECT_EQ(controller->notify(binaryMessage("isNKS", "x", 1, "IntMessage").get()), kResultFalse);

    // Keys under another message ID are not looked at.
    EXPECT_EQ(controller->notify(binaryMessage("AudioData", "x", 1, "Unknown").get()), kResultFalse);
    EXPECT_EQ(controller->notify(intMessage("isNKS", 1, "BinaryMessage").get()), kResultFalse);
    // None of the mistyped or misfiled meter messages recorded a reading.
    EXPECT_TRUE(editor.meters.empty());
}

TEST_F(ControllerMessagesTest, TextMessagesReachReceiveText)
{
    testing::FakeMessage text;
    text.setMessageID("TextMessage");
    text.attributes.setString("Text", STR16("hello"));
    // A TextMessage carrying a Text string is acknowledged, and receiveText answers kResultOk even
    // when given null.
    EXPECT_EQ(controller->notify(&text), kResultOk);
    EXPECT_EQ(controller->receiveText(nullptr), kResultOk);
}

} // namespace
} // namespace scorchwire
