#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <atomic>
#include <vector>

namespace scorchwire::gui::x11 {

/** The run loop that a window hands to everything it watches or times: each registration is
    passed on to the host's current run loop, and all of them move when the host hands another
    one (a plug frame given after the window opened). Without a run loop the registrations wait,
    and are passed on when one comes. Reference counted: a registration keeps it alive. */
class RunLoopRelay : public Steinberg::Linux::IRunLoop
{
public:
    explicit RunLoopRelay(Steinberg::Linux::IRunLoop* target);

    /** Moves every registration from the current run loop to next (may be null). */
    void retarget(Steinberg::Linux::IRunLoop* next);

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++refCount; }
    Steinberg::uint32 PLUGIN_API release() override;

private:
    virtual ~RunLoopRelay();

    struct Watch
    {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        Steinberg::Linux::FileDescriptor fd;
    };
    struct Timer
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        Steinberg::Linux::TimerInterval milliseconds;
    };

    Steinberg::IPtr<Steinberg::Linux::IRunLoop> target;
    std::vector<Watch> watches;
    std::vector<Timer> timers;
    std::atomic<Steinberg::uint32> refCount{1};
};

} // namespace scorchwire::gui::x11
