#include "Checks.h"
#include "FloatModeWatch.h"
#include "RealtimeProbe.h"
#include "StateStreams.h"

#include "model/ProcessorState.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace scorchwire::stress {

namespace {

// Half a unit of the eighth decimal, plus a float step near 1 where the text is read back.
constexpr double kLilvPortRounding = 5.0e-9 + 6.0e-8;

// What hosts do to control ports between blocks: about half of them move, bypass seldom.
void randomPortValues(Random& random, Lv2Effect& effect)
{
    for (int32_t id = 0; id < kNumParameters; ++id) {
        if (!random.chance(0.5))
            continue;
        effect.setParameter(id, id == kBypass ? (random.chance(0.05) ? 1.0 : 0.0) : random.parameterValue());
    }
}

bool startStereo(Lv2Effect& effect, const CheckSetup& setup, CheckResult& result)
{
    std::string error;
    if (effect.start(setup, 2, error))
        return true;
    result.fail(error);
    return false;
}

} // namespace

void checkLv2Automation(host::Lv2World& world, const CheckSetup& setup, CheckResult& result)
{
    Random random(setup.seed);
    Lv2Effect effect(world);
    std::string error;
    if (!effect.start(setup, random.chance(0.3) ? 1 : 2, error)) {
        result.fail(error);
        return;
    }
    AudioBuffers buffers(setup.maxBlock);
    MusicSource music(setup.sampleRate, setup.seed);
    int64_t position = 0;
    const int32_t blocks = setup.blockBudget();
    for (int32_t b = 0; b < blocks && result.passed(); ++b) {
        const int32_t n = random.blockLength(setup.maxBlock);
        buffers.setInPlace(random.chance(0.25));
        music.fill(buffers.in[0], buffers.in[1], n);
        randomPortValues(random, effect);

        FloatModeWatch floatMode;
        RealtimeProbe::reset();
        {
            // Connecting the audio ports belongs to the audio thread's calls too.
            RealtimeProbe::Armed armed;
            effect.process(buffers.in, buffers.out, n);
        }
        judgeAudioCall({"run", b, n, position}, floatMode.unchanged(), buffers.out, effect.outputChannels(), result);
        position += n;
    }
}

void checkLv2Torture(host::Lv2World& world, const CheckSetup& setup, CheckResult& result)
{
    checkTorture([&] { return std::make_unique<Lv2Effect>(world); }, setup, result);
}

void checkLv2State(host::Lv2World& world, const CheckSetup& setup, CheckResult& result)
{
    Random random(setup.seed);
    Lv2Effect source(world);
    if (!startStereo(source, setup, result))
        return;
    AudioBuffers buffers(setup.maxBlock);
    // The ports of a fresh instance, as a host saves them with the state.
    const std::string freshSession = source.lv2().saveSession();
    if (!wellFormed(source.state()))
        result.fail("the state of a fresh instance is malformed");

    // Random port values, taken by a block of no samples, then saved.
    std::vector<std::pair<int32_t, double>> ports;
    for (int32_t id = 0; id < kNumParameters; ++id)
        ports.emplace_back(id, id == kBypass ? 0.0 : random.parameterValue());
    for (const auto& [id, value] : ports)
        source.setParameter(id, value);
    source.process(buffers.in, buffers.out, 0);
    const std::vector<uint8_t> saved = source.state();
    if (!wellFormed(saved))
        result.fail("the state after random port values is malformed");

    // A host that keeps its port values as they were restores the state and the ports: the
    // state is the same, also after playing.
    Lv2Effect restored(world);
    if (!startStereo(restored, setup, result))
        return;
    if (restored.restoreState(saved) != LV2_STATE_SUCCESS)
        result.fail("the plug-in refuses its own state");
    for (const auto& [id, value] : ports)
        restored.setParameter(id, value);
    bool finite = true;
    musicRms(restored, setup, setup.maxBlock * 2, finite);
    if (restored.state() != saved)
        result.fail("the state differs after saving, restoring and playing");

    // A session through lilv's Turtle: the state's own bytes come back; lilv writes port values
    // with eight decimals, so the values the ports carry may move by that much and no more.
    Lv2Effect reopened(world);
    if (!startStereo(reopened, setup, result))
        return;
    if (!reopened.lv2().restoreSession(source.lv2().saveSession()))
        result.fail("lilv cannot read the session it saved");
    musicRms(reopened, setup, setup.maxBlock, finite);
    const std::vector<uint8_t> reopenedBytes = reopened.state();
    const processor_state::Contents expected = processor_state::read(saved.data(), saved.size());
    const processor_state::Contents got = processor_state::read(reopenedBytes.data(), reopenedBytes.size());
    if (!wellFormed(reopenedBytes) || got.nameLength != expected.nameLength
        || !std::equal(got.name, got.name + got.nameLength, expected.name)) {
        result.fail("the session's state does not come back");
    } else {
        for (int32_t id = 0; id < kNumParameters; ++id)
            if (std::fabs(got.values[id] - expected.values[id]) > kLilvPortRounding)
                result.fail("parameter " + std::to_string(id) + " comes back from the session as "
                            + std::to_string(got.values[id]) + " instead of " + std::to_string(expected.values[id]));
    }

    // Damaged states: refused or applied in part, never a crash; the ports win again at the next
    // block, and the instance works on after a good state.
    const int32_t rounds = setup.quick ? 12 : 40;
    for (int32_t round = 0; round < rounds && result.passed(); ++round) {
        restored.restoreState(damagedState(random, saved));
        if (!wellFormed(restored.state())) {
            result.fail("the state after a damaged state is malformed");
            break;
        }
        musicRms(restored, setup, random.range(0, setup.maxBlock), finite);
        if (!finite)
            result.fail("output not finite after a damaged state");
    }
    restored.lv2().restoreSession(freshSession);
    const int64_t settle = static_cast<int64_t>(setup.sampleRate / 4);
    const double rms = musicRms(restored, setup, settle, finite);
    Lv2Effect reference(world);
    if (!startStereo(reference, setup, result))
        return;
    bool referenceFinite = true;
    judgeRecovery(rms, finite, musicRms(reference, setup, settle, referenceFinite), result);
}

} // namespace scorchwire::stress
