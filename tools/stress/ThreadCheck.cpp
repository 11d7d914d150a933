/*
 * Puts one hosted instance under concurrent load: a real audio thread processes random blocks
 * while the calling thread acts as the host's UI thread, saving and loading states, sending preset
 * messages to the processor and ticking the run loop. The audio thread writes into an AudioReport;
 * the main thread waits for the first block, works, clears the running flag, joins the thread and
 * only then reads the plain fields of the report.
 */
#include "Checks.h"
#include "EventList.h"
#include "RealtimeProbe.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace scorchwire::stress {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

void sendInt(host::HostedPlugin& plugin, const char* key, int64 value)
{
    // A null message means the send is skipped without a failure.
    IMessage* message = plugin.allocateMessage();
    if (!message)
        return;
    message->setMessageID("IntMessage");
    message->getAttributes()->setInt(key, value);
    plugin.sendToProcessor(message);
    // Drops the reference allocateMessage handed over, after the processor has had the message.
    message->release();
}

void sendBinary(host::HostedPlugin& plugin, const char* key, const void* bytes, uint32 size)
{
    IMessage* message = plugin.allocateMessage();
    if (!message)
        return;
    message->setMessageID("BinaryMessage");
    message->getAttributes()->setBinary(key, bytes, size);
    plugin.sendToProcessor(message);
    message->release();
}

// What the audio thread saw; read by the main thread after the join.
struct AudioReport {
    // The only field read while the audio thread runs; the rest are read after the join, which
    // orders their writes.
    std::atomic<uint64_t> blocks{0};
    uint64_t unsafeCalls = 0;
    // Holds the probe's first reported call from the first block that had any.
    const char* firstUnsafe = "";
    int64_t firstNonFiniteAt = -1;
};

void audioThread(host::HostedPlugin& plugin, const CheckSetup& setup, uint64_t seed,
                 const std::atomic<bool>& running, AudioReport& report)
{
    // Seeded apart from the main thread, so block lengths and automation are reproducible from the
    // seed.
    Random random(seed);
    AudioBuffers buffers(setup.maxBlock);
    MusicSource music(setup.sampleRate, seed);
    host::ParameterChanges changes;
    host::EventList events;
    int64_t position = 0;
    while (running.load(std::memory_order_acquire)) {
        const int32_t n = random.blockLength(setup.maxBlock);
        music.fill(buffers.in[0], buffers.in[1], n);
        changes.clear();
        events.clear();
        addRandomAutomation(random, changes, n, 0.3);
        if (random.chance(0.3))
            events.addNoteOn(static_cast<int16>(random.range(0, 127)), 0.5f, 0);
        // Reset before and armed only around process, so the harness's own work between blocks is
        // not counted.
        RealtimeProbe::reset();
        {
            RealtimeProbe::Armed armed;
            plugin.process(buffers.in, buffers.out, n, &changes, &events);
        }
        if (RealtimeProbe::calls() > 0 && report.unsafeCalls == 0)
            report.firstUnsafe = RealtimeProbe::firstCall();
        report.unsafeCalls += RealtimeProbe::calls();
        for (int c = 0; c < plugin.outputChannels() && report.firstNonFiniteAt < 0; ++c) {
            const int32_t bad = firstNonFinite(buffers.out[c], n);
            if (bad >= 0)
                report.firstNonFiniteAt = position + bad;
        }
        position += n;
        // The release pairs with the main thread's acquire loads of the block count.
        report.blocks.fetch_add(1, std::memory_order_release);
    }
}

} // namespace

void checkThreads(host::PluginModule& module, const CheckSetup& setup, CheckResult& result)
{
    Random random(setup.seed);
    Instance instance;
    std::string error;
    // Mono activation comes up 30% of the time.
    if (!instance.start(module, setup, random.chance(0.3) ? 1 : 2, error)) {
        result.fail(error);
        return;
    }
    host::HostedPlugin& plugin = instance.plugin;
    // Both states are captured before the audio thread starts, so every later load uses bytes
    // saved from an idle instance.
    const std::vector<uint8_t> state = plugin.componentState();
    const std::vector<uint8_t> controllerState = plugin.controllerState();

    std::atomic<bool> running{true};
    AudioReport report;
    // The audio thread's seed is derived from the check seed, so its stream differs from the main
    // thread's and both repeat with the seed.
    std::thread audio(audioThread, std::ref(plugin), std::cref(setup), setup.seed ^ 0xa0d10,
                      std::cref(running), std::ref(report));
    // The host's UI thread: states, preset messages and timer ticks in a random order, from the
    // audio thread's first block on.
    while (report.blocks.load(std::memory_order_acquire) == 0)
        std::this_thread::yield();
    // Both sides must get far: the UI work goes on until the audio thread has run enough blocks.
    const int32_t operations = setup.quick ? 150 : 800;
    const uint64_t blocks = setup.quick ? 100 : 500;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // At least the set number of operations run; after that, the loop goes on while the audio
    // thread is short of its block target, for at most 20 seconds. In the quick pass, 150
    // operations against only 60 blocks keep going until 100 blocks or the deadline.
    for (int32_t i = 0; i < operations || (report.blocks.load(std::memory_order_acquire) < blocks
                                           && std::chrono::steady_clock::now() < giveUp);
         ++i) {
        // Twelve outcomes: 0 to 9 pick one action each, and 10 and 11 both tick the run loop.
        switch (random.range(0, 11)) {
        case 0: plugin.setComponentState(state); break;
        case 1: plugin.componentState(); break;
        case 2:
            plugin.controllerState();
            plugin.setControllerState(controllerState);
            break;
        case 3: sendInt(plugin, "getpresetname", 1); break;
        case 4: {
            const std::string name = "Preset " + std::to_string(random.range(0, 1 << 20));
            sendBinary(plugin, "changepresetname", name.data(), static_cast<uint32>(name.size()));
            break;
        }
        case 5: sendInt(plugin, "getchunk", 1); break;
        case 6: sendInt(plugin, "getcurrentpresetindex", 1); break;
        // The index ranges from -5 to 500, so out-of-range values are sent too.
        case 7: sendInt(plugin, "savecurrentpresetindex", random.range(-5, 500)); break;
        case 8: sendBinary(plugin, "loadpreset", state.data(), static_cast<uint32>(state.size())); break;
        case 9: sendBinary(plugin, "LoadVST3Preset", state.data(), static_cast<uint32>(state.size())); break;
        default: instance.runLoop.advance(static_cast<uint32_t>(random.range(1, 30))); break;
        }
    }
    running.store(false, std::memory_order_release);
    audio.join();
    // A last run-loop advance once the audio thread has stopped.
    instance.runLoop.advance(20);

    // Without a working probe, unsafe calls cannot be seen and are not judged.
    if (RealtimeProbe::available() && report.unsafeCalls > 0)
        result.fail(std::string("process called ") + report.firstUnsafe + " while the main thread worked");
    if (report.firstNonFiniteAt >= 0)
        result.fail("output not finite at sample " + std::to_string(report.firstNonFiniteAt));
}

} // namespace scorchwire::stress
