/*
 * Tests ZuruveRizController through the VST3 edit controller interfaces: parameter registration
 * and text conversion, the unit and program list, component and controller state streams, the
 * single hidden parameter that holds the view size, program changes, knob mode, MIDI mapping, and
 * the settings file read on initialize. Each test runs on the fixture's controller over an empty
 * data folder; tests that need another start terminate and re-initialise it or build a fresh one.
 * State streams are built byte by byte with Bytes, so each case controls exactly what is read,
 * including cut-short and malformed input.
 */
#include "ControllerTestSupport.h"

#include "model/AlgorithmTable.h"
#include "model/ParameterTable.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cmath>
#include <fstream>
#include <sys/stat.h>

namespace scorchwire {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using testing::ascii;
using testing::Bytes;
using testing::streamOf;

class ZuruveRizControllerTest : public testing::ControllerTest {};

TEST_F(ZuruveRizControllerTest, RegistersTheParameterTableInItsOrder)
{
    // Registration order differs from table order, so each index is mapped through
    // kRegistrationOrder before comparing; each default must also be the parameter's starting
    // value.
    ASSERT_EQ(controller->getParameterCount(), kNumParameters);
    for (int32 index = 0; index < kNumParameters; ++index) {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(index, info), kResultOk);
        const ParameterSpec& entry = kParameterTable[kRegistrationOrder[index]];
        EXPECT_EQ(int32(info.id), entry.id) << index;
        EXPECT_EQ(ascii(info.title), entry.title) << index;
        EXPECT_EQ(ascii(info.shortTitle), "") << index;
        EXPECT_EQ(ascii(info.units), "") << index;
        EXPECT_EQ(info.stepCount, entry.stepCount) << entry.title;
        EXPECT_EQ(info.defaultNormalizedValue, entry.defaultValue) << entry.title;
        EXPECT_EQ(info.flags, entry.flags) << entry.title;
        EXPECT_EQ(info.unitId, kRootUnitId) << entry.title;
        EXPECT_EQ(controller->getParamNormalized(info.id), entry.defaultValue) << entry.title;
    }
}

TEST_F(ZuruveRizControllerTest, IndexAndIdDifferForTheLastFourParameters)
{
    // Indices 13 to 16 hold ids 15, 16, 13 and 14: the program selector and bypass are registered
    // after the two ids above them.
    const std::pair<int32, const char*> expected[] = {{15, "knob speed"}, {16, "SettingsTab"},
                                                      {13, "Factory Presets"}, {14, "Bypass"}};
    for (int32 i = 0; i < 4; ++i) {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(13 + i, info), kResultOk);
        EXPECT_EQ(int32(info.id), expected[i].first);
        EXPECT_EQ(ascii(info.title), expected[i].second);
    }
    ParameterInfo selector{};
    controller->getParameterInfoByTag(kProgramChange, selector);
    EXPECT_EQ(selector.flags, 0x8008);
    ParameterInfo bypass{};
    controller->getParameterInfoByTag(kBypass, bypass);
    EXPECT_EQ(bypass.flags, 0x10001);
}

TEST_F(ZuruveRizControllerTest, ListParametersShowTheirEntriesForAnyValue)
{
    String128 text{};
    for (int32 algorithm = 0; algorithm < kNumAlgorithms; ++algorithm) {
        // Algorithm k sits at normalised k / 8.0 and converts back to plain value k.
        ASSERT_EQ(controller->getParamStringByValue(kDistoSelect, algorithm / 8.0, text), kResultOk);
        EXPECT_EQ(ascii(text), kAlgorithmNames[algorithm]);
        EXPECT_EQ(controller->normalizedParamToPlain(kDistoSelect, algorithm / 8.0), algorithm);
    }
    // Values below 0, NaN and values above 1 still give an entry name rather than a failure.
    const std::pair<double, const char*> outside[] = {{-1.0, "Overdrive"}, {NAN, "Overdrive"}, {7.0, "Quadrafuzz"}};
    for (const auto& [value, name] : outside) {
        ASSERT_EQ(controller->getParamStringByValue(kDistoSelect, value, text), kResultOk);
        EXPECT_EQ(ascii(text), name);
    }
    // The program selector at 0 shows the name of the only program.
    EXPECT_EQ(controller->getParamStringByValue(kProgramChange, 0.0, text), kResultOk);
    EXPECT_EQ(ascii(text), "Default");
}

TEST_F(ZuruveRizControllerTest, OneUnitAndOneProgramList)
{
    ASSERT_EQ(controller->getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(controller->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(unit.id, 0);
    EXPECT_EQ(unit.parentUnitId, -1);
    EXPECT_EQ(unit.programListId, -1);
    EXPECT_EQ(ascii(unit.name), "Root");

    EXPECT_EQ(controller->getProgramListCount(), 1);
    ProgramListInfo list{};
    ASSERT_EQ(controller->getProgramListInfo(0, list), kResultOk);
    // The list id 13 is the id of the program-change parameter registered above.
    EXPECT_EQ(list.id, 13);
    EXPECT_EQ(list.programCount, 1);
    EXPECT_EQ(ascii(list.name), "Presets");
    EXPECT_EQ(controller->getProgramListInfo(1, list), kResultFalse);
    EXPECT_EQ(controller->getProgramListInfo(-1, list), kResultFalse);

    String128 name{};
    ASSERT_EQ(controller->getProgramName(13, 0, name), kResultOk);
    EXPECT_EQ(ascii(name), "Default");
    // A negative program index is still answered, while an unknown list id is refused.
    EXPECT_EQ(controller->getProgramName(13, -5, name), kResultOk);
    EXPECT_EQ(controller->getProgramName(12, 0, name), kResultFalse);
}

// A host that asks past the end (or below the start) gets a refusal; no exception may leave the
// controller.
TEST_F(ZuruveRizControllerTest, IndexesOutsideTheListsAreRefused)
{
    // kNumParameters is one past the last valid index.
    for (const int32 index : {-1, kNumParameters}) {
        ParameterInfo info{};
        tresult result = kResultOk;
        EXPECT_NO_THROW(result = controller->getParameterInfo(index, info)) << index;
        EXPECT_NE(result, kResultOk) << index;
    }
    // Only unit 0 exists, so both neighbours are out of range.
    for (const int32 index : {-1, 1}) {
        UnitInfo unit{};
        tresult result = kResultOk;
        EXPECT_NO_THROW(result = controller->getUnitInfo(index, unit)) << index;
        EXPECT_NE(result, kResultOk) << index;
    }
}

// Text typed by a user or sent by a host converts to a normalised value inside 0 ... 1, or is
// refused: a NaN, a huge number or broken UTF-16 (which the SDK's converter throws on) included.
TEST_F(ZuruveRizControllerTest, ValuesFromAnyTextStayInsideTheRange)
{
    // 0xD800 with no low surrogate after it makes the UTF-16 text invalid.
    const char16_t loneSurrogate[] = {u'0', u'.', u'5', 0xD800, u'x', 0};
    const struct {
        std::u16string text;
        bool accepted;
        double value;
    } cases[] = {{u"0.25", true, 0.25}, {u"99999999999999999999", true, 1.0}, {u"-4", true, 0.0},
                 {u"nan", false, 0.0}, {u"inf", true, 1.0}, {loneSurrogate, false, 0.0}};
    // A huge number is clamped to 1.0 and a negative one to 0.0; "inf" is accepted and clamped,
    // while "nan" and the broken text are refused.
    for (const auto& c : cases) {
        String128 text{};
        std::copy(c.text.begin(), c.text.end(), text);
        // Starts at -1.0, outside the range, so a missing write shows up as a mismatch.
        ParamValue value = -1.0;
        tresult result = kResultFalse;
        EXPECT_NO_THROW(result = controller->getParamValueByString(kCutoff, text, value));
        EXPECT_EQ(result == kResultOk, c.accepted) << c.text.size();
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text.size();
        }
    }
}

// Every text the controller shows for a value reads back as that value: "On" and "Off" of the
// bypass switch too, which the SDK shows but does not read.
TEST_F(ZuruveRizControllerTest, ShownTextsReadBack)
{
    // Only 0.0 and 1.0 are tried, the two values the bypass switch shows as text.
    for (const double value : {0.0, 1.0}) {
        String128 text{};
        ASSERT_EQ(controller->getParamStringByValue(kBypass, value, text), kResultOk);
        ParamValue back = -1.0;
        EXPECT_EQ(controller->getParamValueByString(kBypass, text, back), kResultOk) << ascii(text);
        EXPECT_EQ(back, value) << ascii(text);
    }
}

// Processor state bytes: int32 version, int32 count, `values` float64 values 0.01 * (id + 1),
// then the preset name unless the stream is cut short.
std::vector<uint8_t> processorState(int32 count, int32 values, bool withName = true)
{
    // Example: processorState(2, 2) gives int32 1, int32 2, the doubles 0.01 and 0.02, then the
    // name bytes.
    Bytes bytes;
    bytes.put<int32>(1).put<int32>(count);
    for (int32 i = 0; i < values; ++i)
        bytes.put<double>(0.01 * (i + 1));
    if (withName) {
        // The name is stored as a one-byte length, 7, followed by its characters with no
        // terminator.
        bytes.put<uint8>(7);
        for (char c : std::string("Default"))
            bytes.put(c);
    }
    return bytes.data;
}

TEST_F(ZuruveRizControllerTest, ComponentStateAppliesWhatItHoldsButNeverTheProgram)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        tresult result;
        int32 applied; // parameters 0 ... applied - 1 take the stream's values (13 never does)
    };
    // A count above 17 still reads only 17 values, a negative count reads none, and a stream cut
    // during the values fails yet keeps the values read before the cut.
    const Case cases[] = {
        {"seventeen values", processorState(17, 17), kResultOk, 17},
        {"twenty announced, seventeen read", processorState(20, 20), kResultOk, 17},
        {"none", processorState(0, 0), kResultOk, 0},
        {"negative count", processorState(-3, 0), kResultOk, 0},
        {"cut after the fifth value", processorState(17, 5, false), kResultFalse, 5},
        {"short header", {1, 0, 0}, kResultFalse, 0},
        {"empty", {}, kResultFalse, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh initialise so values from the previous case cannot leak
        // in; the handler is set again after initialize.
        controller->terminate();
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        controller->setComponentHandler(&handler);
        // Cleared so only restarts caused by setComponentState itself are counted.
        handler.restarts.clear();
        EXPECT_EQ(controller->setComponentState(streamOf(c.bytes)), c.result) << c.name;
        for (int32 id = 0; id < kNumParameters; ++id) {
            // The program-change parameter never takes the stream's value, so loading component
            // state cannot switch programs.
            const bool applied = id < c.applied && id != kProgramChange;
            const double expected = applied ? 0.01 * (id + 1) : kParameterTable[id].defaultValue;
            EXPECT_DOUBLE_EQ(controller->getParamNormalized(id), expected) << c.name << ", id " << id;
        }
        // Loading component state must not ask the host for a restart.
        EXPECT_TRUE(handler.restarts.empty()) << c.name;
    }
    EXPECT_EQ(controller->setComponentState(nullptr), kResultFalse);
}

TEST_F(ZuruveRizControllerTest, ComponentStateIgnoresNotANumber)
{
    Bytes bytes;
    // Two values: the first is NaN and is skipped, leaving cutoff at its default 0.5, while the
    // second still applies.
    bytes.put<int32>(1).put<int32>(2).put<double>(NAN).put<double>(0.25);
    EXPECT_EQ(controller->setComponentState(streamOf(bytes.data)), kResultOk);
    EXPECT_EQ(controller->getParamNormalized(kCutoff), 0.5);
    EXPECT_EQ(controller->getParamNormalized(kResonance), 0.25);
}

TEST_F(ZuruveRizControllerTest, ControllerStateRoundTripKeepsTheViewSize)
{
    controller->setParamNormalized(kBypass, 1.0);
    ASSERT_TRUE(controller->setHiddenParam(0, 0.4));
    auto stream = owned(new MemoryStream);
    ASSERT_EQ(controller->getState(stream), kResultOk);
    // An int64 version followed by two doubles: 8 + 8 + 8 = 24 bytes, here version 5 with 1.0 and
    // 0.4.
    ASSERT_EQ(stream->getSize(), 24);
    Bytes expected;
    expected.put<int64>(5).put<double>(1.0).put<double>(0.4);
    EXPECT_EQ(std::vector<uint8_t>(stream->getData(), stream->getData() + 24), expected.data);

    // The view size is changed before reading back, which shows that version 5 ignores its stored
    // 0.4 and 0.8 stays.
    ASSERT_TRUE(controller->setHiddenParam(0, 0.8));
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(controller->setState(stream), kResultOk);
    EXPECT_EQ(controller->getHiddenParam(0), 0.8);
    EXPECT_EQ(controller->getState(nullptr), kResultFalse);
}

TEST_F(ZuruveRizControllerTest, ControllerStateVersions)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        tresult result;
        double viewSize;
    };
    // An int64 version followed by the given doubles.
    const auto state = [](int64 version, std::vector<double> values) {
        Bytes bytes;
        bytes.put(version);
        for (double v : values)
            bytes.put(v);
        return bytes.data;
    };
    // Read as a controller state, its first eight bytes form int64 3 on a little-endian host, a
    // version that is accepted and leaves the view size alone.
    Bytes presetChunk; // what the preset writer stores: int32 3 and 28 zero bytes
    presetChunk.put<int32>(3);
    presetChunk.data.resize(32, 0);
    // Only version 4 takes a view size, and only one inside 0 ... 1; versions 0 and 5 keep the
    // current one; versions above 5, negative versions and streams too short for their version are
    // refused.
    const Case cases[] = {
        {"version 4 with a view size", state(4, {0.0, 0.6}), kResultOk, 0.6},
        {"version 4 out of range", state(4, {0.0, 1.5}), kResultOk, 0.2},
        {"version 4 not a number", state(4, {0.0, NAN}), kResultOk, 0.2},
        {"version 4 cut before the view size", state(4, {0.0}), kResultFalse, 0.2},
        {"version 5 ignores its view size", state(5, {0.0, 0.6}), kResultOk, 0.2},
        {"version 0", state(0, {1.0}), kResultOk, 0.2},
        {"preset writer's chunk", presetChunk.data, kResultOk, 0.2},
        {"version 6", state(6, {0.0, 0.6}), kResultFalse, 0.2},
        {"negative version", state(-1, {0.0, 0.6}), kResultFalse, 0.2},
        {"version only", state(4, {}), kResultFalse, 0.2},
        {"empty", {}, kResultFalse, 0.2},
    };
    for (const Case& c : cases) {
        // Reset to 0.2 before each case so a kept view size is recognisable.
        ASSERT_TRUE(controller->setHiddenParam(0, 0.2));
        EXPECT_EQ(controller->setState(streamOf(c.bytes)), c.result) << c.name;
        EXPECT_EQ(controller->getHiddenParam(0), c.viewSize) << c.name;
        // Bypass stays 0 in every case, so reading controller state never sets it.
        EXPECT_EQ(controller->getParamNormalized(kBypass), 0.0) << c.name;
    }
    EXPECT_EQ(controller->setState(nullptr), kResultFalse);
}

TEST_F(ZuruveRizControllerTest, HiddenParamsAcceptOnlyValidIndexAndRange)
{
    testing::FakeEditor editor;
    controller->setEditor(&editor);
    // Only index 0 exists and only values inside 0 ... 1 are taken; the editor hears only of the
    // accepted value, and an unknown index reads as 0.0.
    EXPECT_TRUE(controller->setHiddenParam(0, 0.6));
    EXPECT_FALSE(controller->setHiddenParam(1, 0.5));
    EXPECT_FALSE(controller->setHiddenParam(-1, 0.5));
    EXPECT_FALSE(controller->setHiddenParam(0, 1.01));
    EXPECT_FALSE(controller->setHiddenParam(0, -0.01));
    EXPECT_FALSE(controller->setHiddenParam(0, NAN));
    EXPECT_EQ(controller->getHiddenParam(0), 0.6);
    EXPECT_EQ(controller->getHiddenParam(1), 0.0);
    ASSERT_EQ(editor.hiddenParams.size(), 1u);
    EXPECT_EQ(editor.hiddenParams[0], std::make_pair(int32_t(0), 0.6));
}

TEST_F(ZuruveRizControllerTest, ChangingTheProgramRestartsWithNewValues)
{
    // The program change asks the host for a kParamValuesChanged restart; the cutoff change alone
    // adds none.
    EXPECT_EQ(controller->setParamNormalized(kProgramChange, 0.0), kResultOk);
    EXPECT_EQ(controller->setParamNormalized(kCutoff, 0.3), kResultOk);
    EXPECT_EQ(handler.restarts, std::vector<int32>{kParamValuesChanged});
    EXPECT_EQ(controller->setParamNormalized(99, 0.3), kResultFalse);
    // NaN is an invalid argument and leaves cutoff at 0.3, and an unknown id is refused.
    EXPECT_EQ(controller->setParamNormalized(kCutoff, NAN), kInvalidArgument);
    EXPECT_EQ(controller->getParamNormalized(kCutoff), 0.3);

    // With no handler a program change must still succeed.
    controller->setComponentHandler(nullptr);
    EXPECT_EQ(controller->setParamNormalized(kProgramChange, 0.0), kResultOk);
}

TEST_F(ZuruveRizControllerTest, KnobModeIsAlwaysLinear)
{
    // Whatever the host asks for, the shared host knob mode stays linear, also when asked through
    // IEditController2.
    EXPECT_EQ(controller->setKnobMode(kCircularMode), kResultOk);
    EXPECT_EQ(EditController::getHostKnobMode(), kLinearMode);
    FUnknownPtr<IEditController2> second(static_cast<IEditController*>(controller.get()));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->setKnobMode(kRelativCircularMode), kResultOk);
    EXPECT_EQ(EditController::getHostKnobMode(), kLinearMode);
}

TEST_F(ZuruveRizControllerTest, MidiMappingAssignsNothing)
{
    FUnknownPtr<IMidiMapping> mapping(static_cast<IEditController*>(controller.get()));
    ASSERT_TRUE(mapping);
    ParamID id = 0;
    // No MIDI controller number is mapped to any parameter.
    for (CtrlNumber cc = 0; cc < kCountCtrlNumber; ++cc)
        EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, cc, id), kResultFalse);

    // Live input is refused on channel 1 and on bus 1; only bus 0, channel 0 is answered, and only
    // that asks for a kMidiCCAssignmentChanged restart.
    EXPECT_EQ(controller->onLiveMIDIControllerInput(0, 1, 7), kResultFalse);
    EXPECT_EQ(controller->onLiveMIDIControllerInput(1, 0, 7), kResultFalse);
    EXPECT_TRUE(handler.restarts.empty());
    EXPECT_EQ(controller->onLiveMIDIControllerInput(0, 0, 7), kResultOk);
    EXPECT_EQ(handler.restarts, std::vector<int32>{kMidiCCAssignmentChanged});
}

TEST_F(ZuruveRizControllerTest, NoViewUntilTheEditorExists)
{
    // No view is created because no editor has been set.
    EXPECT_EQ(controller->createView("editor"), nullptr);
    EXPECT_EQ(controller->createView(nullptr), nullptr);
}

TEST_F(ZuruveRizControllerTest, InitializeTakesTheViewSizeFromTheSettingsFile)
{
    const std::string folder = dataHome + "/Hexafonics/Scorchwire";
    ::mkdir((dataHome + "/Hexafonics").c_str(), 0777);
    ::mkdir(folder.c_str(), 0777);
    // Resize under [Plugin] sets the view size when it parses as a number inside 0 ... 1, text
    // after a semicolon is ignored, and anything else, including the key outside [Plugin], leaves
    // the default 0.2.
    const std::pair<const char*, double> cases[] = {
        {"[Plugin]\nResize=0.4", 0.4},     {"[Plugin]\nResize = 1 ; wide", 1.0}, {"[Plugin]\nResize=1.01", 0.2},
        {"[Plugin]\nResize=abc", 0.2},     {"[Plugin]\nResize=", 0.2},           {"[Other]\nResize=0.4", 0.2},
        {"Resize=0.4", 0.2},
    };
    for (const auto& [text, viewSize] : cases) {
        // The file is rewritten for each case and read by a fresh controller's initialize.
        std::ofstream(folder + "/Scorchwire.conf", std::ios::binary) << text;
        auto fresh = owned(new ZuruveRizController);
        ASSERT_EQ(fresh->initialize(nullptr), kResultOk);
        EXPECT_EQ(fresh->getHiddenParam(0), viewSize) << text;
        fresh->terminate();
    }
}

TEST_F(ZuruveRizControllerTest, FailingBaseInitializeBuildsNothing)
{
    HostApplication context;
    auto fresh = owned(new ZuruveRizController);
    ASSERT_EQ(fresh->initialize(&context), kResultOk);
    // A second initialize with a context fails in the base class.
    EXPECT_NE(fresh->initialize(&context), kResultOk);
    EXPECT_EQ(fresh->getParameterCount(), kNumParameters);
    EXPECT_EQ(fresh->getUnitCount(), 1);
    fresh->terminate();
}

TEST_F(ZuruveRizControllerTest, ReceivedTextIsLoggedUnderTheControllersOwnName)
{
    ::testing::internal::CaptureStderr();
    // Text from the host is written to stderr with the controller's name as prefix.
    EXPECT_EQ(controller->receiveText("hello"), kResultOk);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[ZuruveRizController] received: hello\n");
}

} // namespace
} // namespace scorchwire
