/*
 * Drives a LoneProcessor through its message handling and checks what it sends to the recording
 * peer. This covers preset name requests and renames, a preset index kept outside the state, chunk
 * requests, preset loads that carry state bytes, and unhandled and null messages. It also covers
 * the messages the timer sends when the run loop advances. lastBinary reads the newest payload for
 * a key, and processSilence runs one block of silence, optionally with note events.
 */
#include "BundleFixture.h"

#include "EventList.h"

using namespace shelltest;
using scorchwire::host::MessageRecorder;

namespace {

// Takes the newest message that carries key. An empty result can mean no such message, a
// non-binary value or an empty payload.
std::vector<uint8_t> lastBinary(const MessageRecorder& peer, const char* key)
{
    std::vector<uint8_t> bytes;
    auto messages = peer.withKey(key);
    if (!messages.empty())
        MessageRecorder::binary(messages.back(), key, bytes);
    return bytes;
}

void processSilence(LoneProcessor& p, int32 n, IEventList* events = nullptr)
{
    // The vectors are zero-filled. The one bus serves as both input and output, so the block runs
    // in place, with no parameter changes.
    std::vector<float> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
    float* io[2] = {l.data(), r.data()};
    AudioBusBuffers bus{};
    bus.numChannels = 2;
    bus.channelBuffers32 = io;
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = n;
    data.numInputs = 1;
    data.inputs = &bus;
    data.numOutputs = 1;
    data.outputs = &bus;
    data.inputEvents = events;
    p.processor->process(data);
}

} // namespace

TEST(ProcessorMessages, PresetNameRequestsAndRenames)
{
    LoneProcessor p;
    // The request is answered through the peer, yet notify returns kResultFalse. A fresh
    // processor's name is Default.
    EXPECT_EQ(p.sendInt("getpresetname", 1), kResultFalse);
    EXPECT_EQ(lastBinary(p.peer, "sendpresetname"), std::vector<uint8_t>({'D', 'e', 'f', 'a', 'u', 'l', 't'}));

    EXPECT_EQ(p.sendBinary("changepresetname", "Lead", 4), kResultFalse);
    EXPECT_EQ(lastBinary(p.peer, "sendpresetname").size(), 4u);
    EXPECT_EQ(stateName(p.state()), "Lead");

    const char inner[] = {'X', '\0', 'Y'};
    p.sendBinary("changepresetname", inner, 3);
    // The state keeps the three-byte length, but from the embedded zero onwards the bytes read
    // back as zero, so Y is lost.
    EXPECT_EQ(stateName(p.state()), std::string("X\0\0", 3));

    // A state keeps 127 bytes of a longer name, and the name stays cut from then on.
    const std::string longName(150, 'n');
    p.sendBinary("changepresetname", longName.data(), static_cast<uint32>(longName.size()));
    EXPECT_EQ(stateName(p.state()), std::string(127, 'n'));
    p.sendInt("getpresetname", 1);
    EXPECT_EQ(lastBinary(p.peer, "sendpresetname").size(), 127u);

    // An empty name is not announced.
    p.peer.clear();
    p.sendBinary("changepresetname", "", 0);
    p.sendInt("getpresetname", 1);
    EXPECT_TRUE(p.peer.withKey("sendpresetname").empty());
}

TEST(ProcessorMessages, PresetIndexLivesOutsideTheState)
{
    LoneProcessor p;
    p.sendInt("savecurrentpresetindex", 7);
    p.sendInt("getcurrentpresetindex", 1);
    auto answers = p.peer.withKey("sendcurrentpresetindex");
    ASSERT_EQ(answers.size(), 1u);
    int64_t index = 0;
    MessageRecorder::integer(answers[0], "sendcurrentpresetindex", index);
    EXPECT_EQ(index, 7);

    LoneProcessor fresh;
    // Only the state bytes reach fresh, and it answers 0, so index 7 was never written into them.
    fresh.setState(p.state());
    fresh.sendInt("getcurrentpresetindex", 1);
    MessageRecorder::integer(fresh.peer.withKey("sendcurrentpresetindex").at(0),
                             "sendcurrentpresetindex", index);
    EXPECT_EQ(index, 0);
}

TEST(ProcessorMessages, ChunkRequestAnswersWithTheState)
{
    LoneProcessor p;
    p.sendBinary("changepresetname", "Crunch", 6);
    EXPECT_EQ(p.sendInt("getchunk", 1), kResultFalse);
    EXPECT_EQ(lastBinary(p.peer, "copycomponentchunk"), p.state());
}

TEST(ProcessorMessages, PresetLoadsCarryComponentStateBytes)
{
    LoneProcessor source;
    source.sendBinary("changepresetname", "Fuzzy", 5);
    const auto state = source.state();

    LoneProcessor p;
    EXPECT_EQ(p.sendBinary("LoadVST3Preset", state.data(), static_cast<uint32>(state.size())), kResultOk);
    EXPECT_EQ(p.state(), state);
    EXPECT_EQ(p.sendBinary("LoadVST3Preset", "", 0), kResultFalse) << "no chunk, no load";

    LoneProcessor q;
    EXPECT_EQ(q.sendBinary("loadpreset", state.data(), static_cast<uint32>(state.size())), kResultOk);
    EXPECT_EQ(q.state(), state);
}

TEST(ProcessorMessages, UnhandledAndNullMessages)
{
    LoneProcessor p;
    const auto before = p.state();
    EXPECT_EQ(p.sendBinary("MidiNote", "12345678", 8), kResultFalse);
    EXPECT_EQ(p.sendInt("nosuchkey", 1), kResultFalse);
    // A null message is refused with kInvalidArgument rather than kResultFalse.
    EXPECT_EQ(p.connection->notify(nullptr), kInvalidArgument);
    EXPECT_EQ(p.state(), before);
}

TEST(ProcessorMessages, TimerSendsDisplayDataEveryTenMilliseconds)
{
    LoneProcessor p;
    p.activate();
    // One 10 ms advance fires one timer tick, and every message checked below comes from that
    // single tick.
    p.runLoop.advance(10);
    EXPECT_EQ(p.peer.withKey("askpresonus").size(), 1u);
    EXPECT_EQ(p.peer.withKey("AudioData").size(), 1u);
    EXPECT_TRUE(lastBinary(p.peer, "AudioData").empty()) << "sent also when empty";
    EXPECT_EQ(lastBinary(p.peer, "processmastervumeter").size(), 8u);

    // The peer refused "askpresonus": it is not asked again.
    processSilence(p, 100);
    p.runLoop.advance(10);
    EXPECT_EQ(p.peer.withKey("askpresonus").size(), 1u);
    // The 100 samples processed since the first tick make this payload 100 bytes long.
    EXPECT_EQ(lastBinary(p.peer, "AudioData").size(), 100u);
    p.runLoop.advance(10);
    EXPECT_TRUE(lastBinary(p.peer, "AudioData").empty()) << "each sample is sent once";
}

TEST(ProcessorMessages, AskIsRepeatedWhileThePeerAnswersOk)
{
    LoneProcessor p;
    // With the peer answering kResultOk, the ask is sent on every tick: three times in 30 ms.
    p.peer.answer = kResultOk;
    p.runLoop.advance(30);
    EXPECT_EQ(p.peer.withKey("askpresonus").size(), 3u);
}

TEST(ProcessorMessages, NoteBurstKeepsTheNotesAfterTheWrap)
{
    LoneProcessor p;
    p.activate();
    scorchwire::host::EventList events(200);
    // Adds 130 notes to a list with capacity for 200, with pitches i % 128 and sample offsets i %
    // 64. Only the two notes after the wrap come back, each as a 16-byte record of four int32
    // values.
    for (int i = 0; i < 130; ++i)
        events.addNoteOn(static_cast<int16>(i % 128), 0.5f, i % 64);
    processSilence(p, 64, &events);
    p.runLoop.advance(10);
    const auto notes = lastBinary(p.peer, "MidiNote");
    ASSERT_EQ(notes.size(), 2u * 16u);
    int32_t record[4];
    std::memcpy(record, notes.data(), 16);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[1], 0);  // the 129th note, pitch 128 % 128
    EXPECT_EQ(record[2], 0);  // its sample offset, 128 % 64
    EXPECT_EQ(record[3], 63); // 0.5 * 127 truncated
    p.runLoop.advance(10);
    EXPECT_EQ(p.peer.withKey("MidiNote").size(), 1u) << "nothing new, nothing sent";
}

TEST(ProcessorMessages, BypassFreezesTheMetersWhileMessagesFlow)
{
    LoneProcessor p;
    p.activate();
    std::vector<float> l(256, 0.5f), r(256, 0.5f);
    float* io[2] = {l.data(), r.data()};
    AudioBusBuffers bus{};
    bus.numChannels = 2;
    bus.channelBuffers32 = io;
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = 256;
    data.numInputs = 1;
    data.inputs = &bus;
    data.numOutputs = 1;
    data.outputs = &bus;
    p.processor->process(data);
    p.runLoop.advance(10);
    const auto before = lastBinary(p.peer, "processmastervumeter");

    scorchwire::host::ParameterChanges bypass;
    // Parameter 14 set to 1.0 is the bypass named in the test. The louder input that follows must
    // leave the meter bytes unchanged.
    bypass.add(14, 1.0);
    data.inputParameterChanges = &bypass;
    std::fill(l.begin(), l.end(), 0.9f);
    p.processor->process(data);
    p.runLoop.advance(10);
    EXPECT_EQ(lastBinary(p.peer, "processmastervumeter"), before);
    EXPECT_TRUE(lastBinary(p.peer, "AudioData").empty());
}
