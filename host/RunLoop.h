#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <cstdint>
#include <vector>

namespace scorchwire::host {

// The host's main-thread run loop as Linux plug-ins see it (Steinberg::Linux::IRunLoop). Timers
// advance either by hand (advance, for tests and offline tools) or by the clock (runFor, which
// also polls the registered file descriptors). Handlers may unregister themselves or others from
// inside their callbacks.
class RunLoop : public Steinberg::Linux::IRunLoop {
public:
    RunLoop() = default;
    virtual ~RunLoop();

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // Moves virtual time on and fires every timer whose period elapsed, as often as it elapsed.
    void advance(uint32_t milliseconds);
    // Runs for the given wall-clock time: polls the file descriptors, fires due timers.
    void runFor(uint32_t milliseconds);

    size_t timerCount() const { return timers.size(); }
    size_t eventHandlerCount() const { return handlers.size(); }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    struct TimerEntry {
        Steinberg::Linux::ITimerHandler* handler;
        uint32_t period;
        uint32_t elapsed;
        uint64_t id;
    };
    struct HandlerEntry {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
        uint64_t id;
    };
    bool timerAlive(uint64_t id) const;
    bool handlerAlive(uint64_t id) const;
    void fireTimers(uint32_t milliseconds);

    std::vector<TimerEntry> timers;
    std::vector<HandlerEntry> handlers;
    uint64_t nextId = 1;
};

} // namespace scorchwire::host
