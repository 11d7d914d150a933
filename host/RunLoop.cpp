/*
 * Implements the Linux run loop interface for plug-ins. Event handlers and timers are kept in
 * vectors, and each entry is tagged with a unique id from nextId. After every callback, entries
 * are looked up again by id, so a callback that unregisters itself or others never leaves the loop
 * on a removed entry. advance moves timers by virtual time; runFor moves them by the steady clock
 * and also polls the registered descriptors.
 */
#include "RunLoop.h"

#include <algorithm>
#include <chrono>
#include <poll.h>

namespace scorchwire::host {

using namespace Steinberg;

RunLoop::~RunLoop() = default;

tresult PLUGIN_API RunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (!handler)
        return kInvalidArgument;
    // The same handler may be registered more than once; unregisterEventHandler removes only the
    // first matching entry.
    handlers.push_back({handler, fd, nextId++});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    auto it = std::find_if(handlers.begin(), handlers.end(),
                           [handler](const HandlerEntry& e) { return e.handler == handler; });
    if (it == handlers.end())
        return kResultFalse;
    handlers.erase(it);
    return kResultOk;
}

tresult PLUGIN_API RunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms)
{
    // A zero period is refused because fireTimers would fire such a timer forever: elapsed could
    // never drop below the period.
    if (!handler || ms == 0)
        return kInvalidArgument;
    timers.push_back({handler, static_cast<uint32_t>(ms), 0, nextId++});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    auto it = std::find_if(timers.begin(), timers.end(),
                           [handler](const TimerEntry& e) { return e.handler == handler; });
    if (it == timers.end())
        return kResultFalse;
    timers.erase(it);
    return kResultOk;
}

bool RunLoop::timerAlive(uint64_t id) const
{
    return std::any_of(timers.begin(), timers.end(), [id](const TimerEntry& e) { return e.id == id; });
}

bool RunLoop::handlerAlive(uint64_t id) const
{
    return std::any_of(handlers.begin(), handlers.end(),
                       [id](const HandlerEntry& e) { return e.id == id; });
}

void RunLoop::fireTimers(uint32_t milliseconds)
{
    // Work on ids: a callback may unregister any entry, which invalidates iterators.
    std::vector<uint64_t> ids;
    ids.reserve(timers.size());
    for (const auto& t : timers)
        ids.push_back(t.id);
    // Timers registered during this pass are not in ids and wait for the next call.
    for (uint64_t id : ids) {
        auto find = [this, id]() {
            return std::find_if(timers.begin(), timers.end(),
                                [id](const TimerEntry& e) { return e.id == id; });
        };
        auto it = find();
        if (it == timers.end())
            continue;
        it->elapsed += milliseconds;
        // Catch-up firing: with period 10, elapsed 3 and 25 ms added, elapsed becomes 28, the
        // timer fires twice, and 8 carries over.
        while (it != timers.end() && it->elapsed >= it->period) {
            it->elapsed -= it->period;
            it->handler->onTimer();
            it = find();
        }
    }
}

void RunLoop::advance(uint32_t milliseconds)
{
    fireTimers(milliseconds);
}

void RunLoop::runFor(uint32_t milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    auto last = Clock::now();
    for (;;) {
        const auto now = Clock::now();
        const auto step = std::chrono::duration_cast<std::chrono::milliseconds>(now - last);
        if (step.count() > 0) {
            fireTimers(static_cast<uint32_t>(step.count()));
            // Advancing last by whole milliseconds keeps the sub-millisecond remainder for the
            // next step instead of losing it.
            last += step;
        }
        // Checked after firing timers, so time elapsed up to the end is still delivered.
        if (now >= end)
            break;
        std::vector<pollfd> fds;
        std::vector<uint64_t> ids;
        for (const auto& h : handlers) {
            fds.push_back({h.fd, POLLIN, 0});
            ids.push_back(h.id);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        // Capping the wait at 5 ms bounds how late a timer fires; with no handlers, poll simply
        // sleeps that long.
        const int timeout = static_cast<int>(std::min<long long>(left, 5));
        if (poll(fds.data(), fds.size(), timeout) <= 0)
            continue;
        for (size_t i = 0; i < fds.size(); ++i) {
            // An earlier callback in this round may have unregistered this entry, so its id is
            // checked before dispatch.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || !handlerAlive(ids[i]))
                continue;
            for (const auto& h : handlers) {
                if (h.id == ids[i]) {
                    h.handler->onFDIsSet(h.fd);
                    break;
                }
            }
        }
    }
}

tresult PLUGIN_API RunLoop::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, Linux::IRunLoop)
    QUERY_INTERFACE(iid, obj, Linux::IRunLoop::iid, Linux::IRunLoop)
    *obj = nullptr;
    return kNoInterface;
}

} // namespace scorchwire::host
