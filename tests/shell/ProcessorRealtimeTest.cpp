/*
 * Checks the processor under real-time conditions. One test swaps in counting versions of the C
 * allocation functions and requires that process allocates nothing across 200 randomized blocks.
 * The other runs process on its own thread while the main thread advances the run loop and
 * exchanges state and messages. The counters are thread-local, so only the test thread's calls are
 * counted, and every replacement forwards to the C library's internal entry points. Both tests
 * build their ProcessData through Block, which points the one input bus and the one output bus at
 * the same two buffers.
 */
#include "BundleFixture.h"

#include "EventList.h"
#include "ParameterChanges.h"

#include <atomic>
#include <random>
#include <thread>

#if !SCORCHWIRE_SANITIZED
// Counts the allocations the test thread makes while `counting` is set, the plug-in's included:
// the executable's malloc family takes precedence over the C library's for the whole process.
extern "C" {
// The replacements below forward to these internal entry points, so they never call back into
// themselves.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
// Per-thread, so allocations made by other threads are never counted; counting is switched on only
// around the code being measured.
thread_local bool counting = false;
thread_local int allocations = 0;
} // namespace

extern "C" void* malloc(size_t size)
{
    if (counting)
        ++allocations;
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size)
{
    if (counting)
        ++allocations;
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t size)
{
    if (counting)
        ++allocations;
    return __libc_realloc(p, size);
}
extern "C" void* memalign(size_t alignment, size_t size)
{
    if (counting)
        ++allocations;
    return __libc_memalign(alignment, size);
}
// Reports failure as a nonzero code rather than a null result, as posix_memalign's contract
// requires; the out pointer is written either way.
extern "C" int posix_memalign(void** out, size_t alignment, size_t size)
{
    if (counting)
        ++allocations;
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12;
}
extern "C" void* aligned_alloc(size_t alignment, size_t size)
{
    if (counting)
        ++allocations;
    return __libc_memalign(alignment, size);
}
extern "C" void free(void* p)
{
    // A free counts too, so a block that allocates and then releases still fails; freeing null is
    // not counted.
    if (counting && p)
        ++allocations;
    __libc_free(p);
}
#endif

using namespace shelltest;
using scorchwire::host::EventList;
using scorchwire::host::ParameterChanges;

namespace {

struct Block {
    std::vector<float> l, r;
    // Holds the two channel pointers that bus points into, so it must live as long as bus.
    float* io[2];
    AudioBusBuffers bus{};
    ProcessData data{};
    // Left starts at 0.25 and right at -0.25, so the processor sees non-silent input; inputs and
    // outputs share one bus, so processing runs in place.
    explicit Block(int32 n) : l(static_cast<size_t>(n), 0.25f), r(static_cast<size_t>(n), -0.25f)
    {
        io[0] = l.data();
        io[1] = r.data();
        bus.numChannels = 2;
        bus.channelBuffers32 = io;
        data.symbolicSampleSize = kSample32;
        data.numSamples = n;
        data.numInputs = 1;
        data.inputs = &bus;
        data.numOutputs = 1;
        data.outputs = &bus;
    }
};

} // namespace

TEST(ProcessorRealtime, ProcessAllocatesNothing)
{
#if SCORCHWIRE_SANITIZED
    GTEST_SKIP() << "the sanitizer owns malloc";
#else
    // Proves first that the override is in effect: operator new must reach the counting malloc, or
    // a later zero would mean nothing.
    counting = true;
    // volatile keeps the compiler from removing the allocation.
    int* volatile probe = new int(1);
    delete probe;
    counting = false;
    ASSERT_GT(allocations, 0) << "the counter must see allocations";

    LoneProcessor p;
    // Activated for 512 samples, the largest numSamples the loop below produces.
    p.activate(48000.0, 512);
    Block block(512);
    ParameterChanges changes;
    EventList events;
    // A fixed seed, so every run replays the same blocks.
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        changes.clear();
        events.clear();
        // Every round changes all ids 0 to 16, to values from 0.000 to 1.000 in steps of 0.001.
        for (int id = 0; id < 17; ++id)
            changes.add(static_cast<ParamID>(id), (random() % 1001) / 1000.0);
        events.addNoteOn(60, 0.8f, 3);
        events.addNoteOff(60, 0.0f, 100);
        block.data.inputParameterChanges = &changes;
        block.data.inputEvents = &events;
        // random() % 513 gives 0 … 512, so both empty and full-size blocks occur.
        block.data.numSamples = static_cast<int32>(random() % 513);
        allocations = 0;
        counting = true;
        p.processor->process(block.data);
        counting = false;
        ASSERT_EQ(allocations, 0) << "round " << round;
        // Every tenth round the run loop advances outside the counted window, so main-thread work
        // in between may allocate freely.
        if (round % 10 == 0)
            p.runLoop.advance(10);
    }
#endif
}

// The audio thread runs process while the main thread sends timer ticks, states and preset
// messages, as hosts do. Meaningful under ThreadSanitizer (scripts/sanitize.sh thread).
TEST(ProcessorRealtime, AudioAndMainThreadsShareTheEngineWithoutRaces)
{
    LoneProcessor p;
    p.activate(44100.0, 256);
    // Captured once, before the audio thread starts, and restored again and again while it runs.
    const auto state = p.state();
    std::atomic<bool> running{true};
    std::thread audio([&] {
        Block block(256);
        ParameterChanges changes;
        EventList events;
        int round = 0;
        // Loops with no pause until the main thread clears running, so process overlaps every
        // main-thread call.
        while (running.load()) {
            changes.clear();
            events.clear();
            changes.add(4, (round % 9) / 8.0);
            changes.add(5, (round % 7) / 6.0);
            // One note-on per block, its note cycling through 0 … 127, never followed by a
            // note-off.
            events.addNoteOn(static_cast<int16>(round % 128), 1.0f, 0);
            block.data.inputParameterChanges = &changes;
            block.data.inputEvents = &events;
            p.processor->process(block.data);
            ++round;
        }
    });
    // State restores every 7th pass, preset renames every 5th and chunk requests every 11th, so
    // they overlap the audio thread in shifting combinations.
    for (int i = 0; i < 300; ++i) {
        p.runLoop.advance(10);
        if (i % 7 == 0)
            p.setState(state);
        if (i % 5 == 0)
            p.sendBinary("changepresetname", "Live", 4);
        if (i % 11 == 0)
            p.sendInt("getchunk", 1);
        // Reading the state on each pass runs the getter concurrently as well.
        p.state();
    }
    // Stop and join before p goes out of scope, so the audio thread never outlives the processor
    // it calls.
    running.store(false);
    audio.join();
    p.peer.clear();
    // There is no assertion: the test passes if it finishes without a crash or a hang.
    SUCCEED();
}
