/*
 * Drives one VST 3 instance through a budget of randomly sized blocks, mono in 30% of runs and
 * stereo otherwise. Each block carries random automation and occasional note events, and some
 * blocks are processed in place. A few calls are parameter flushes or blocks without an input bus,
 * sent straight to the processor. Every call except a flush is judged for output and
 * floating-point mode, and the loop stops at the first failure.
 */
#include "Checks.h"
#include "EventList.h"
#include "FloatModeWatch.h"
#include "RealtimeProbe.h"


namespace scorchwire::stress {

void checkAutomation(host::PluginModule& module, const CheckSetup& setup, CheckResult& result)
{
    Random random(setup.seed);
    Instance instance;
    std::string error;
    if (!instance.start(module, setup, random.chance(0.3) ? 1 : 2, error)) {
        result.fail(error);
        return;
    }
    host::HostedPlugin& plugin = instance.plugin;
    AudioBuffers buffers(setup.maxBlock);
    MusicSource music(setup.sampleRate, setup.seed);
    host::ParameterChanges changes;
    host::EventList events;
    int64_t position = 0;
    const int32_t blocks = setup.blockBudget();
    for (int32_t b = 0; b < blocks && result.passed(); ++b) {
        // The block length may be zero, so event offsets fall back to 0 rather than calling
        // range(0, -1).
        const int32_t n = random.blockLength(setup.maxBlock);
        buffers.setInPlace(random.chance(0.25));
        music.fill(buffers.in[0], buffers.in[1], n);
        changes.clear();
        events.clear();
        addRandomAutomation(random, changes, n, 0.5);
        if (random.chance(0.2))
            events.addNoteOn(static_cast<Steinberg::int16>(random.range(0, 127)),
                             static_cast<float>(random.uniform()), n > 0 ? random.range(0, n - 1) : 0);
        if (random.chance(0.2))
            events.addNoteOff(static_cast<Steinberg::int16>(random.range(0, 127)),
                              static_cast<float>(random.uniform()), n > 0 ? random.range(0, n - 1) : 0);

        // Now and then a parameter flush (no samples and no buses at all, only the changes) or a
        // block without its input bus.
        const double pick = random.uniform();
        // A pick below 0.05 is a flush, a pick from 0.05 up to 0.1 is a block without input, and
        // the remaining 90% are normal blocks.
        const bool flush = pick < 0.05;
        const bool noInput = !flush && pick < 0.1;
        Steinberg::Vst::AudioBusBuffers outputBus{};
        outputBus.numChannels = plugin.outputChannels();
        outputBus.channelBuffers32 = buffers.out;
        // Because the structure is zero-initialised, a flush sends only the parameter changes with
        // zero samples and no buses, and a block without input adds just the output bus.
        Steinberg::Vst::ProcessData rawData{};
        rawData.processMode = Steinberg::Vst::kRealtime;
        rawData.symbolicSampleSize = Steinberg::Vst::kSample32;
        rawData.inputParameterChanges = &changes;
        if (noInput) {
            rawData.numSamples = n;
            rawData.numOutputs = 1;
            rawData.outputs = &outputBus;
        }

        // The mode is captured, and the probe reset and armed, immediately around the process
        // call, so only that call is watched.
        FloatModeWatch floatMode;
        RealtimeProbe::reset();
        {
            RealtimeProbe::Armed armed;
            if (flush || noInput)
                plugin.processor()->process(rawData);
            else
                plugin.process(buffers.in, buffers.out, n, &changes, &events);
        }
        // A flush produces no samples, so it is neither judged nor counted in the position.
        if (flush)
            continue;
        judgeAudioCall({"process", b, n, position}, floatMode.unchanged(), buffers.out, plugin.outputChannels(),
                       result);
        position += n;
        // On about one block in ten, the main-thread run loop is advanced by 10 between blocks.
        if (random.chance(0.1))
            instance.runLoop.advance(10);
    }
}

} // namespace scorchwire::stress
