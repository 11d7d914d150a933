#pragma once

// Stand-in for the SDK's main-thread Timer. A Linux plug-in owns no event loop, so every Timer is
// driven by the module-wide TickService: from the host's IRunLoop when one has been offered, by
// hand in tests, and not at all otherwise.

#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugview.h"

#include <vector>

namespace Steinberg {

class Timer;

class ITimerCallback
{
public:
    virtual ~ITimerCallback() = default;
    virtual void onTimer(Timer* timer) = 0;
};

class Timer : public FObject, public Linux::ITimerHandler
{
public:
    // Starts a periodic timer at once; release() it to stop it for good.
    static Timer* create(ITimerCallback* callback, uint32 milliseconds);

    void stop();
    uint32 period() const { return periodMs; }

    void PLUGIN_API onTimer() SMTG_OVERRIDE;

    OBJ_METHODS(Timer, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(Linux::ITimerHandler)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    Timer(ITimerCallback* callback, uint32 milliseconds);
    ~Timer() override;

    ITimerCallback* callback;
    uint32 periodMs;
    uint32 elapsedMs = 0;
    friend class TickService;
};

// Where run loops come from, best first: a host context offered at factory or component
// initialisation wins over an editor's plug frame.
enum class RunLoopSource { HostContext = 0, EditorFrame = 1 };

class TickService
{
public:
    static TickService& instance();

    // Offers a run loop (taken from a host context or a plug frame). Ticks move to the best one.
    void addRunLoop(Linux::IRunLoop* runLoop, RunLoopSource source);
    void removeRunLoop(Linux::IRunLoop* runLoop);
    // Queries the context for Linux::IRunLoop and offers it when present.
    void addRunLoopFrom(FUnknown* context, RunLoopSource source);
    void removeRunLoopFrom(FUnknown* context);
    Linux::IRunLoop* activeRunLoop() const;

    // Advances every timer by the given time and fires those whose period has elapsed. For tests
    // and for hosts without a run loop; a callback may stop or release any timer meanwhile.
    void advance(uint32 milliseconds);
    size_t timerCount() const { return timers.size(); }

private:
    struct Offer {
        IPtr<Linux::IRunLoop> runLoop;
        RunLoopSource source;
    };

    void add(Timer* timer);
    void remove(Timer* timer);
    void switchRunLoop(Linux::IRunLoop* next);

    std::vector<Timer*> timers;
    std::vector<Offer> offers;
    Linux::IRunLoop* current = nullptr;
    friend class Timer;
};

} // namespace Steinberg
