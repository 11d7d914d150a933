// The LV2 plug-in driven through the project's lilv host: the same processor-state bytes as the
// VST 3 plug-in for the same values, the enabled port as the inverse of "Bypass", sessions and
// factory presets that restore what was saved, and damaged states that change nothing harmful.

#include "TempFolders.h"
#include "HostContext.h"
#include "HostedPlugin.h"
#include "Lv2Instance.h"
#include "Lv2World.h"
#include "ParameterChanges.h"
#include "PluginModule.h"
#include "RunLoop.h"

#include "lv2/Lv2Description.h"
#include "model/ProcessorState.h"
#include "presets/VstPresetFormat.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace scorchwire;
using host::Lv2Instance;
using host::Lv2StateProperties;

namespace {

// The LV2 instances and the VST 3 plug-in in vst3State run at this rate and block size, so their
// states can be compared.
constexpr double kRate = 48000.0;
constexpr uint32_t kBlock = 256;

// Index 0 is the stereo variant and index 1 the mono one; Lv2RenderMatchTest picks them the same
// way.
const lv2::Variant& stereo()
{
    return lv2::kVariants[0];
}

// The world is built on the first call and reused afterwards, and it is never deleted. The private
// data home is set before the bundle loads. A failed load is reported, but the world is still
// returned, so later tests fail on their own assertions.
host::Lv2World& world()
{
    static host::Lv2World* shared = [] {
        test::usePrivateDataHome("scorchwire-lv2");
        auto* w = new host::Lv2World;
        if (!w->loadBundle(std::string(SCORCHWIRE_LV2_FOLDER) + "/" + lv2::kBundleName))
            ADD_FAILURE() << w->error();
        return w;
    }();
    return *shared;
}

// Each fixture creates and activates a fresh instance of the variant. A creation failure is
// recorded, but activate is still called.
struct Lv2Fixture {
    Lv2Instance instance{world()};
    explicit Lv2Fixture(const lv2::Variant& variant = stereo())
    {
        std::string error;
        if (!instance.create(variant.uri, kRate, error))
            ADD_FAILURE() << error;
        instance.activate();
    }
};

// Linear search over the control ports. A parameter with no port gives the empty symbol.
const char* symbolOf(int32_t parameter)
{
    for (const lv2::ControlPort& port : lv2::kControlPorts)
        if (port.parameter == parameter)
            return port.symbol;
    return "";
}

// An empty vector unless the save gives exactly one property under the state key, so an extra or
// missing property makes the byte comparisons fail.
std::vector<uint8_t> stateBytes(Lv2Instance& instance)
{
    const Lv2StateProperties properties = instance.saveState();
    return properties.size() == 1 && properties[0].key == lv2::kStateKeyUri ? properties[0].value
                                                                            : std::vector<uint8_t>{};
}

// One property shaped as a host would pass it to restore. The type defaults to Chunk; a test
// passes String to check that a wrong type is refused.
Lv2StateProperties chunk(const std::vector<uint8_t>& bytes, const char* type = LV2_ATOM__Chunk)
{
    return {{lv2::kStateKeyUri, type, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, bytes}};
}

// A block of a tone through the instance; returns the left output.
std::vector<float> play(Lv2Instance& instance, uint32_t n = kBlock, float level = 0.5f)
{
    std::vector<float> in[2] = {std::vector<float>(n), std::vector<float>(n)};
    std::vector<float> out[2] = {std::vector<float>(n), std::vector<float>(n)};
    for (uint32_t i = 0; i < n; ++i)
        in[0][i] = in[1][i] = level * static_cast<float>(std::sin(0.05 * i));
    const float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    instance.process(inputs, outputs, n);
    return out[0];
}

// The VST 3 processor's state after the same values reach it in a block.
std::vector<uint8_t> vst3State(const std::vector<std::pair<int32_t, double>>& values)
{
    // The module is loaded once and kept for the whole run. Later calls see a factory and skip the
    // load.
    static host::PluginModule module;
    if (!module.factory() && !module.load(SCORCHWIRE_BUNDLE_PATH))
        ADD_FAILURE() << module.error();
    host::RunLoop runLoop;
    host::HostContext context("Test Host", &runLoop);
    host::HostedPlugin plugin(context);
    std::string error;
    EXPECT_TRUE(plugin.create(module.factory(), error)) << error;
    EXPECT_TRUE(plugin.activate(kRate, kBlock, 2));
    host::ParameterChanges changes;
    for (const auto& [id, value] : values)
        changes.add(static_cast<Steinberg::Vst::ParamID>(id), value);
    std::vector<float> buffer(kBlock, 0.0f);
    float* channels[2] = {buffer.data(), buffer.data()};
    // One silent buffer serves as both channels' input and output; only the parameter changes
    // matter for the state read next.
    plugin.process(channels, channels, 0, &changes);
    return plugin.componentState();
}

} // namespace

TEST(Lv2Processor, StateBytesEqualTheVst3ProcessorsForTheSameValues)
{
    Lv2Fixture fresh;
    play(fresh.instance);
    // With no values set, one block from each side must already give equal bytes.
    EXPECT_EQ(stateBytes(fresh.instance), vst3State({})) << "a fresh instance";

    const std::vector<std::pair<int32_t, double>> values = {
        {kCutoff, 0.3}, {kDistoSelect, 0.625}, {kFilterType, 0.75}, {kDistoParam1, 0.8}, {kPunch, 1.0},
        {kQuadHighDrive, 0.1}, {kBypass, 1.0}};
    Lv2Fixture set;
    for (const auto& [id, value] : values)
        set.instance.setControl(symbolOf(id), static_cast<float>(lv2::portValue(id, value)));
    play(set.instance);
    const std::vector<uint8_t> bytes = stateBytes(set.instance);
    EXPECT_EQ(bytes, vst3State(values));
    EXPECT_EQ(bytes.size(), 152u) << "the name of a fresh instance, \"Default\"";
}

// Ardour, for one, saves right after a change, before a block has run.
TEST(Lv2Processor, AStateSavedBeforeTheNextBlockHoldsThePortsAsTheHostSavesThem)
{
    Lv2Fixture fixture;
    fixture.instance.setControl(symbolOf(kDistoParam1), 0.3f);
    fixture.instance.setControl("enabled", 0.0f);
    const std::vector<uint8_t> bytes = stateBytes(fixture.instance);
    const processor_state::Contents contents = processor_state::read(bytes.data(), bytes.size());
    // The port stored 0.3f, so the state holds that float widened to double, not 0.3.
    EXPECT_EQ(contents.values[kDistoParam1], static_cast<double>(0.3f));
    // Writing 0 to the enabled port shows up as Bypass 1.0 even though no block has run.
    EXPECT_EQ(contents.values[kBypass], 1.0);
}

TEST(Lv2Processor, RestoringAVst3StateGivesItsBytesBackWithTheName)
{
    double values[kNumParameters];
    // Rounding through float makes each value survive the float ports exactly. For example, id 3
    // gives 0.15 as the nearest float, widened back to double.
    for (int32_t id = 0; id < kNumParameters; ++id)
        values[id] = static_cast<float>(0.05 * id);
    values[kBypass] = 1.0; // the enabled port is a toggle
    uint8_t bytes[processor_state::kMaxBytes];
    // 11 is the length of "Night Drive", passed without a terminator.
    const int32_t size = processor_state::write(values, "Night Drive", 11, bytes);
    const std::vector<uint8_t> vst3(bytes, bytes + size);

    // As a host restores: the state, then the ports it keeps beside it.
    Lv2Fixture fixture;
    ASSERT_EQ(fixture.instance.restoreState(chunk(vst3)), LV2_STATE_SUCCESS);
    for (const lv2::ControlPort& port : lv2::kControlPorts)
        fixture.instance.setControl(port.symbol, static_cast<float>(lv2::portValue(port.parameter, values[port.parameter])));
    EXPECT_EQ(stateBytes(fixture.instance), vst3) << "the editor-only values and the name are kept too";
}

TEST(Lv2Processor, TheEnabledPortIsTheInverseOfBypass)
{
    Lv2Fixture fixture;
    fixture.instance.setControl(symbolOf(kDistoParam1), 1.0f);
    fixture.instance.setControl("enabled", 0.0f);
    const std::vector<float> passed = play(fixture.instance);
    for (uint32_t i = 0; i < kBlock; ++i)
        ASSERT_EQ(passed[i], 0.5f * static_cast<float>(std::sin(0.05 * i))) << "sample " << i;
    const std::vector<uint8_t> bypassed = stateBytes(fixture.instance);
    processor_state::Contents contents = processor_state::read(bypassed.data(), bypassed.size());
    EXPECT_EQ(contents.values[kBypass], 1.0);

    fixture.instance.setControl("enabled", 1.0f);
    const std::vector<float> processed = play(fixture.instance);
    // With Drive at its maximum and the plug-in enabled, the output must change.
    EXPECT_NE(processed, passed);
    const std::vector<uint8_t> enabled = stateBytes(fixture.instance);
    contents = processor_state::read(enabled.data(), enabled.size());
    EXPECT_EQ(contents.values[kBypass], 0.0);
}

// A host saves its session as Turtle (port values and the state) and loads it into a new
// instance: the state, the ports and the sound are those of the saved instance.
TEST(Lv2Processor, ASessionRestoresPortsStateAndSound)
{
    Lv2Fixture saved;
    saved.instance.setControl(symbolOf(kDistoSelect), 0.25f);
    saved.instance.setControl(symbolOf(kDistoParam1), 0.66f);
    saved.instance.setControl(symbolOf(kAbsorption), 0.2f);
    play(saved.instance);
    const std::string session = saved.instance.saveSession();
    // The state is written into the session Turtle as base64 data.
    ASSERT_NE(session.find("base64Binary"), std::string::npos) << session;

    Lv2Fixture restored;
    ASSERT_TRUE(restored.instance.restoreSession(session));
    // The port value comes back exactly as set.
    EXPECT_EQ(restored.instance.control(symbolOf(kDistoParam1)), 0.66f);
    play(restored.instance);
    EXPECT_EQ(stateBytes(restored.instance), stateBytes(saved.instance));

    Lv2Fixture reference;
    reference.instance.setControl(symbolOf(kDistoSelect), 0.25f);
    reference.instance.setControl(symbolOf(kDistoParam1), 0.66f);
    reference.instance.setControl(symbolOf(kAbsorption), 0.2f);
    play(reference.instance);
    // The reference got the same values by hand and has played the same number of blocks, so eight
    // further blocks must match sample for sample.
    for (int block = 0; block < 8; ++block)
        ASSERT_EQ(play(restored.instance), play(reference.instance)) << "block " << block;
}

// Every factory preset is offered for both variants; loading one sets the ports to the values of
// its .vstpreset and leaves the preset's name in the state.
TEST(Lv2Processor, FactoryPresetsCarryTheVstPresetValuesAndTheirNames)
{
    namespace fs = std::filesystem;
    int files = 0;
    // Walks the preset folder recursively and skips anything that is not a .vstpreset.
    for (const auto& entry : fs::recursive_directory_iterator(SCORCHWIRE_PRESET_FOLDER)) {
        if (entry.path().extension() != ".vstpreset")
            continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        VstPresetChunks chunks;
        ASSERT_TRUE(parseVstPreset(image.data(), image.size(), chunks)) << entry.path();
        const processor_state::Contents file = processor_state::read(chunks.componentState.data(),
                                                                     chunks.componentState.size());
        // The file's stem must equal the preset label the LV2 world offers.
        const std::string name = entry.path().stem().string();
        std::string uri;
        // The preset URI is looked up on the mono variant, then loaded into a stereo fixture, so
        // the presets of both variants are exercised.
        for (const host::Lv2World::Preset& preset : world().presets(world().plugin(lv2::kVariants[1].uri)))
            if (preset.label == name)
                uri = preset.uri;
        ASSERT_FALSE(uri.empty()) << name << " is not offered to the mono variant";

        Lv2Fixture fixture;
        ASSERT_TRUE(fixture.instance.loadPreset(uri)) << name;
        for (const lv2::ControlPort& port : lv2::kControlPorts)
            EXPECT_EQ(fixture.instance.control(port.symbol),
                      static_cast<float>(lv2::portValue(port.parameter, file.values[port.parameter])))
                << name << ", " << port.symbol;
        play(fixture.instance);
        const std::vector<uint8_t> bytes = stateBytes(fixture.instance);
        const processor_state::Contents state = processor_state::read(bytes.data(), bytes.size());
        ASSERT_NE(state.name, nullptr);
        EXPECT_EQ(std::string(state.name, static_cast<size_t>(state.nameLength)), name);
        for (int32_t id = 0; id < kNumParameters; ++id)
            EXPECT_EQ(state.values[id], file.values[id]) << name << ", parameter " << id;
    }
    // The file count must equal the presets offered to stereo, so no preset is missing and none is
    // extra.
    EXPECT_EQ(files, static_cast<int>(world().presets(world().plugin(stereo().uri)).size()));
}

TEST(Lv2Processor, DamagedStatesAreRefusedOrAppliedInPartAndTheSoundStaysFinite)
{
    Lv2Fixture fixture;
    const std::vector<uint8_t> good = stateBytes(fixture.instance);
    // No property at all is refused as missing; a String-typed value is refused as a bad type.
    EXPECT_EQ(fixture.instance.restoreState({}), LV2_STATE_ERR_NO_PROPERTY);
    EXPECT_EQ(fixture.instance.restoreState(chunk(good, LV2_ATOM__String)), LV2_STATE_ERR_BAD_TYPE);

    std::vector<uint8_t> damaged = good;
    // Cut to 51 bytes (8 + 8·5 + 3), so the data ends part way through an 8-byte field. The 8
    // bytes at offset 8 are then overwritten with NaN.
    damaged.resize(8 + 8 * 5 + 3);
    const double nan = std::nan("");
    std::memcpy(damaged.data() + 8, &nan, sizeof nan);
    // The truncated, empty and oversized states are each accepted with success, and the ports stay
    // as they were.
    EXPECT_EQ(fixture.instance.restoreState(chunk(damaged)), LV2_STATE_SUCCESS);
    EXPECT_EQ(fixture.instance.restoreState(chunk({})), LV2_STATE_SUCCESS);
    // One MiB of 0xff bytes.
    std::vector<uint8_t> huge(1 << 20, 0xff);
    EXPECT_EQ(fixture.instance.restoreState(chunk(huge)), LV2_STATE_SUCCESS);
    for (int block = 0; block < 4; ++block)
        for (float sample : play(fixture.instance))
            ASSERT_TRUE(std::isfinite(sample));
    EXPECT_EQ(stateBytes(fixture.instance), good) << "the ports win after a restore; the name stays";
}
