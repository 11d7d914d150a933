/*
 * Implements the timers and the module-wide TickService that drives them. Timer::create lists each
 * new timer with the service, which forwards the registration to the current run loop if there is
 * one; stop or destruction takes the timer off the list again. Offered run loops are kept sorted
 * by source rank, the front one becomes current, and every timer moves over on each switch.
 * advance ticks the timers by hand, adding to each timer's elapsed time and firing once for every
 * whole period.
 */
#include "timer.h"

#include <algorithm>

namespace Steinberg {

Timer* Timer::create(ITimerCallback* callback, uint32 milliseconds)
{
    // With a period of 0, the firing loop in advance would never end, and a null callback has
    // nothing to call, so both give nullptr.
    if (!callback || milliseconds == 0)
        return nullptr;
    auto* timer = new Timer(callback, milliseconds);
    TickService::instance().add(timer);
    return timer;
}

Timer::Timer(ITimerCallback* callback, uint32 milliseconds)
: callback(callback), periodMs(milliseconds)
{
}

Timer::~Timer()
{
    stop();
}

void Timer::stop()
{
    // Clearing callback first makes a second stop do nothing. It also ends the firing loop in
    // advance at once, even when a timer stops itself from inside its own callback.
    if (callback) {
        callback = nullptr;
        TickService::instance().remove(this);
    }
}

void PLUGIN_API Timer::onTimer()
{
    if (callback)
        callback->onTimer(this);
}

TickService& TickService::instance()
{
    static TickService service;
    return service;
}

void TickService::add(Timer* timer)
{
    timers.push_back(timer);
    // A timer added while no run loop is current is only listed; switchRunLoop registers it once a
    // loop arrives.
    if (current)
        current->registerTimer(timer, timer->periodMs);
}

void TickService::remove(Timer* timer)
{
    auto it = std::find(timers.begin(), timers.end(), timer);
    if (it == timers.end())
        return;
    timers.erase(it);
    if (current)
        current->unregisterTimer(timer);
}

Linux::IRunLoop* TickService::activeRunLoop() const
{
    return current;
}

void TickService::switchRunLoop(Linux::IRunLoop* next)
{
    if (next == current)
        return;
    // Every timer is unregistered from the old loop before any is registered with the new one, so
    // no timer is held by two loops. Switching to null leaves the timers listed but not ticked.
    if (current)
        for (auto* timer : timers)
            current->unregisterTimer(timer);
    current = next;
    if (current)
        for (auto* timer : timers)
            current->registerTimer(timer, timer->periodMs);
}

void TickService::addRunLoop(Linux::IRunLoop* runLoop, RunLoopSource source)
{
    if (!runLoop)
        return;
    offers.push_back({IPtr<Linux::IRunLoop>(runLoop), source});
    // Sorting by rank alone keeps the earliest offer first within a source. For example, an
    // EditorFrame loop followed by a HostContext loop makes the host loop current, and a second
    // HostContext offer does not displace the first.
    std::stable_sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) {
        return static_cast<int>(a.source) < static_cast<int>(b.source);
    });
    switchRunLoop(offers.front().runLoop.get());
}

void TickService::removeRunLoop(Linux::IRunLoop* runLoop)
{
    auto it = std::find_if(offers.begin(), offers.end(),
                           [runLoop](const Offer& o) { return o.runLoop.get() == runLoop; });
    if (it == offers.end())
        return;
    // Keep the loop alive until its timers are unregistered from it.
    IPtr<Linux::IRunLoop> keep = it->runLoop;
    offers.erase(it);
    // When the removed loop was not the front one, switchRunLoop sees the same loop and returns
    // early.
    switchRunLoop(offers.empty() ? nullptr : offers.front().runLoop.get());
}

void TickService::addRunLoopFrom(FUnknown* context, RunLoopSource source)
{
    if (!context)
        return;
    Linux::IRunLoop* runLoop = nullptr;
    if (context->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&runLoop)) == kResultOk
        && runLoop) {
        addRunLoop(runLoop, source);
        // The offer took its own reference through IPtr, so the one queryInterface added is given
        // back here.
        runLoop->release();
    }
}

void TickService::removeRunLoopFrom(FUnknown* context)
{
    if (!context)
        return;
    Linux::IRunLoop* runLoop = nullptr;
    if (context->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&runLoop)) == kResultOk
        && runLoop) {
        removeRunLoop(runLoop);
        runLoop->release();
    }
}

void TickService::advance(uint32 milliseconds)
{
    // Fire from a snapshot holding references: callbacks may stop or release timers.
    std::vector<IPtr<Timer>> snapshot;
    snapshot.reserve(timers.size());
    for (auto* timer : timers)
        snapshot.emplace_back(timer);
    for (auto& timer : snapshot) {
        // A timer stopped by an earlier callback in this pass is no longer listed and is skipped,
        // while the snapshot still keeps its object alive.
        if (std::find(timers.begin(), timers.end(), timer.get()) == timers.end())
            continue;
        timer->elapsedMs += milliseconds;
        // The remainder carries over between calls. For example, period 30 with 10 ms elapsed and
        // advance(50) reaches 60, fires twice and leaves 0.
        while (timer->callback && timer->elapsedMs >= timer->periodMs) {
            timer->elapsedMs -= timer->periodMs;
            timer->onTimer();
        }
    }
}

} // namespace Steinberg
