/*
 * Exercises the processor through its component interfaces: bus names and arrangements, sample
 * sizes and latency, the saved state's size and its behaviour on bad input, parameter delivery,
 * bypass, non-finite input and the settings file. busName reads a bus name as ASCII. processBlock
 * wraps raw channel arrays in one ProcessData, so each test can choose a missing input bus, null
 * channel buffers or zero samples. State is checked through the fixture's state, stateValue and
 * stateName helpers.
 */
#include "BundleFixture.h"

#include "EventList.h"
#include "ParameterChanges.h"

#include "pluginterfaces/base/ustring.h"

#include <cmath>
#include <limits>
#include <random>

using namespace shelltest;
using scorchwire::host::ParameterChanges;

namespace {

std::string busName(IComponent* component, MediaType type, BusDirection dir, int index)
{
    BusInfo info{};
    if (component->getBusInfo(type, dir, index, info) != kResultOk)
        return "<none>";
    char ascii[128];
    // The name is a 16-bit string of up to 128 units, converted into a 128-byte ASCII buffer.
    UString(info.name, 128).toAscii(ascii, 128);
    return ascii;
}

// One block through the processor with explicit buses.
void processBlock(IAudioProcessor* processor, float** in, int32 inChannels, float** out,
                  int32 outChannels, int32 n, IParameterChanges* changes = nullptr,
                  IEventList* events = nullptr)
{
    AudioBusBuffers inBus{};
    inBus.numChannels = inChannels;
    inBus.channelBuffers32 = in;
    AudioBusBuffers outBus{};
    outBus.numChannels = outChannels;
    outBus.channelBuffers32 = out;
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = n;
    // A null in means no input bus at all, which differs from a bus whose channel pointers are
    // null; there is always exactly one output bus.
    data.numInputs = in ? 1 : 0;
    data.inputs = in ? &inBus : nullptr;
    data.numOutputs = 1;
    data.outputs = &outBus;
    data.inputParameterChanges = changes;
    data.inputEvents = events;
    EXPECT_EQ(processor->process(data), kResultOk);
}

} // namespace

TEST(Processor, DeclaresStereoAndEventBuses)
{
    LoneProcessor p;
    EXPECT_EQ(busName(p.component, kAudio, kInput, 0), "Stereo In");
    EXPECT_EQ(busName(p.component, kAudio, kOutput, 0), "Stereo Out");
    EXPECT_EQ(busName(p.component, kEvent, kInput, 0), "MIDI In");
    EXPECT_EQ(busName(p.component, kEvent, kOutput, 0), "MIDI Out ZuruveRiz");
    BusInfo info{};
    p.component->getBusInfo(kEvent, kInput, 0, info);
    // The event input spans 16 channels and is active by default.
    EXPECT_EQ(info.channelCount, 16);
    EXPECT_EQ(info.flags, BusInfo::kDefaultActive);
}

TEST(Processor, AnswersBusArrangementsAsSpecified)
{
    // Only matched mono/mono and stereo/stereo pairs are accepted, and every refused request must
    // leave the default stereo names in place.
    const struct {
        const char* what;
        std::vector<SpeakerArrangement> ins, outs;
        tresult answer;
        const char* inName;
        const char* outName;
    } cases[] = {
        {"mono to mono", {SpeakerArr::kMono}, {SpeakerArr::kMono}, kResultOk, "Mono In", "Mono Out"},
        {"stereo to stereo", {SpeakerArr::kStereo}, {SpeakerArr::kStereo}, kResultOk, "Stereo In", "Stereo Out"},
        {"mono to stereo", {SpeakerArr::kMono}, {SpeakerArr::kStereo}, kResultFalse, "Stereo In", "Stereo Out"},
        {"surround", {SpeakerArr::k51}, {SpeakerArr::k51}, kResultFalse, "Stereo In", "Stereo Out"},
        {"two inputs", {SpeakerArr::kStereo, SpeakerArr::kStereo}, {SpeakerArr::kStereo}, kResultFalse, "Stereo In", "Stereo Out"},
        {"no output", {SpeakerArr::kStereo}, {}, kResultFalse, "Stereo In", "Stereo Out"},
    };
    for (const auto& c : cases) {
        // A fresh processor for each case, so a refusal is judged against the defaults rather than
        // against an earlier case.
        LoneProcessor p;
        // Copies, because setBusArrangements takes non-const pointers.
        auto ins = c.ins;
        auto outs = c.outs;
        // An empty output list is passed as a null pointer with a count of 0.
        EXPECT_EQ(p.processor->setBusArrangements(ins.data(), static_cast<int32>(ins.size()),
                                                  outs.empty() ? nullptr : outs.data(),
                                                  static_cast<int32>(outs.size())),
                  c.answer)
            << c.what;
        EXPECT_EQ(busName(p.component, kAudio, kInput, 0), c.inName) << c.what;
        EXPECT_EQ(busName(p.component, kAudio, kOutput, 0), c.outName) << c.what;
    }
}

TEST(Processor, MonoAfterMonoLeavesTheBusesAlone)
{
    LoneProcessor p;
    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement monoOut = SpeakerArr::kMono;
    // Repeating the same arrangement must succeed, and a later switch to stereo must still take
    // effect.
    ASSERT_EQ(p.processor->setBusArrangements(&mono, 1, &monoOut, 1), kResultOk);
    ASSERT_EQ(p.processor->setBusArrangements(&mono, 1, &monoOut, 1), kResultOk);
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    SpeakerArrangement stereoOut = SpeakerArr::kStereo;
    ASSERT_EQ(p.processor->setBusArrangements(&stereo, 1, &stereoOut, 1), kResultOk);
    EXPECT_EQ(busName(p.component, kAudio, kInput, 0), "Stereo In");
}

TEST(Processor, OffersThirtyTwoBitsNoLatencyAndAskForTheWholeContext)
{
    LoneProcessor p;
    EXPECT_EQ(p.processor->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(p.processor->canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_EQ(p.processor->getLatencySamples(), 0u);
    EXPECT_EQ(p.processor->getTailSamples(), 0u);
    IProcessContextRequirements* requirements = nullptr;
    // queryInterface adds a reference on success, which the release at the end balances.
    ASSERT_EQ(p.component->queryInterface(IProcessContextRequirements::iid,
                                          reinterpret_cast<void**>(&requirements)),
              kResultOk);
    EXPECT_EQ(requirements->getProcessContextRequirements(), 0x7ffu);
    requirements->release();
}

TEST(Processor, FreshStateIs152BytesWithDefaults)
{
    LoneProcessor p;
    const auto state = p.state();
    ASSERT_EQ(state.size(), 152u);
    EXPECT_EQ(state[0], 1);
    EXPECT_EQ(state[4], 17);
    EXPECT_EQ(stateValue(state, 0), 0.5);
    EXPECT_EQ(stateValue(state, 5), 0.0);
    EXPECT_EQ(stateName(state), "Default");
}

TEST(Processor, StateRoundTripsAndBadStreamsChangeNothingHarmful)
{
    LoneProcessor source;
    ParameterChanges changes;
    changes.add(4, 0.375);
    changes.add(7, 0.25);
    float* none[2] = {nullptr, nullptr};
    // A zero-length block with no input bus and null output buffers is enough to apply both
    // changes, so the state under test differs from the defaults.
    processBlock(source.processor, nullptr, 0, none, 2, 0, &changes);
    const auto state = source.state();

    LoneProcessor target;
    ASSERT_EQ(target.setState(state), kResultOk);
    // Restoring must reproduce the exact bytes, not just equal values.
    EXPECT_EQ(target.state(), state);

    EXPECT_EQ(target.component->setState(nullptr), kResultFalse);
    EXPECT_EQ(target.setState({}), kResultFalse) << "an empty stream is refused";

    std::mt19937 random(42);
    for (int round = 0; round < 300; ++round) {
        // Makes 300 random streams of 0 to 599 bytes; every third one of at least 8 bytes gets 0 …
        // 39 at offset 4, so some carry the value a fresh state has there and get past that first
        // check.
        std::vector<uint8_t> bytes(random() % 600);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(random());
        if (round % 3 == 0 && bytes.size() >= 8)
            bytes[4] = static_cast<uint8_t>(random() % 40);
        // The result is ignored, since any answer is allowed; what counts is that the state
        // written afterwards stays between 145 and 272 bytes.
        target.setState(bytes);
        const auto after = target.state();
        ASSERT_GE(after.size(), 145u);
        ASSERT_LE(after.size(), 272u);
    }
    // A huge stream is read only as far as it can matter.
    std::vector<uint8_t> huge(64 << 20, 0);
    // The same value at offset 4 as a fresh state, inside a 64 MiB stream of zeros, which must
    // still be accepted.
    huge[4] = 17;
    EXPECT_EQ(target.setState(huge), kResultOk);
}

TEST(Processor, OnlyTheLastPointOfEachQueueCounts)
{
    LoneProcessor p;
    p.activate();
    ParameterChanges changes;
    // Three points for parameter 5 at offsets 0, 10 and 20; only 0.3, the last one, may end up in
    // the state.
    changes.add(5, 0.1, 0);
    changes.add(5, 0.9, 10);
    changes.add(5, 0.3, 20);
    std::vector<float> l(32, 0.0f), r(32, 0.0f);
    float* io[2] = {l.data(), r.data()};
    processBlock(p.processor, io, 2, io, 2, 32, &changes);
    EXPECT_FLOAT_EQ(static_cast<float>(stateValue(p.state(), 5)), 0.3f);
}

TEST(Processor, EmptyBlocksAndMissingBuffersStillDeliverParameters)
{
    LoneProcessor p;
    p.activate();
    ParameterChanges changes;
    changes.add(1, 0.75);
    float* none[2] = {nullptr, nullptr};
    // Four kinds of block with no audio to do: zero samples with null buffers, no input bus, 64
    // samples with null buffers, and a fully zeroed ProcessData. Each must succeed and still apply
    // parameter 1.
    processBlock(p.processor, none, 2, none, 2, 0, &changes);
    processBlock(p.processor, nullptr, 0, nullptr, 2, 64, &changes);
    processBlock(p.processor, none, 2, none, 2, 64, &changes);
    ProcessData empty{};
    EXPECT_EQ(p.processor->process(empty), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(stateValue(p.state(), 1)), 0.75f);

    // Outputs without an input bus: the chain runs on silence.
    std::vector<float> l(64, 1.0f), r(64, 1.0f);
    float* out[2] = {l.data(), r.data()};
    processBlock(p.processor, nullptr, 0, out, 2, 64);
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(std::isfinite(l[i]) && std::fabs(l[i]) < 0.01f);
}

TEST(Processor, BypassCopiesInputToEveryOutputChannel)
{
    LoneProcessor p;
    p.activate();
    ParameterChanges bypass;
    // Parameter 14 at 1.0 is the change this test treats as bypass.
    bypass.add(14, 1.0);
    // Outputs start at 9.0, so any sample not written would show.
    std::vector<float> in(16), outL(16, 9.0f), outR(16, 9.0f);
    for (int i = 0; i < 16; ++i)
        in[i] = 0.01f * i;
    float* inputs[1] = {in.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    // One input channel and two output channels: the mono input must appear in both.
    processBlock(p.processor, inputs, 1, outputs, 2, 16, &bypass);
    EXPECT_EQ(outL, in);
    EXPECT_EQ(outR, in);

    // In place: the same buffers in and out stay as they are.
    std::vector<float> l = in, r = in;
    float* io[2] = {l.data(), r.data()};
    // No parameter changes are sent here, so this block runs with the parameter values left by the
    // previous one.
    processBlock(p.processor, io, 2, io, 2, 16);
    EXPECT_EQ(l, in);
}

TEST(Processor, NonFiniteInputNeverLeavesAsNonFinite)
{
    LoneProcessor p;
    p.activate();
    std::vector<float> l(512), r(512), outL(512), outR(512);
    // Alternating infinity and NaN on both channels.
    for (int i = 0; i < 512; ++i)
        l[i] = r[i] = (i % 2) ? std::numeric_limits<float>::quiet_NaN()
                              : std::numeric_limits<float>::infinity();
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {outL.data(), outR.data()};
    // Parameter 4 steps 0, 0.125 … 1.0. These nine values are exact in binary, so the loop does
    // reach 1.0, and the same processor carries its state from one step to the next.
    for (double algorithm = 0; algorithm <= 1.0; algorithm += 0.125) {
        ParameterChanges changes;
        changes.add(4, algorithm);
        processBlock(p.processor, in, 2, out, 2, 512, &changes);
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << algorithm;
    }
}

TEST(Processor, CreatesTheSettingsFile)
{
    bundle();
    const std::string settings = std::string(std::getenv("XDG_DATA_HOME")) + "/Hexafonics/Scorchwire/Scorchwire.conf";
    // Removed first, so the check sees a file made when this processor was constructed, not one
    // left over from an earlier run.
    std::remove(settings.c_str());
    LoneProcessor p;
    FILE* f = std::fopen(settings.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}
