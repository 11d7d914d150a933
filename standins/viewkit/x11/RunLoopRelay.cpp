/*
 * Stands between a window's users and the host's run loop. Each registration is recorded with a
 * reference on its handler and forwarded to the current target, if there is one. retarget
 * unregisters every recorded watch and timer from the old loop and registers them with the new
 * one. The destructor does the same with no new loop, so no recorded handler stays registered with
 * the host once the relay is gone.
 */
#include "x11/RunLoopRelay.h"

#include <algorithm>

namespace scorchwire::gui::x11 {

using namespace Steinberg;

RunLoopRelay::RunLoopRelay(Linux::IRunLoop* target) : target(target) {}

RunLoopRelay::~RunLoopRelay()
{
    retarget(nullptr);
}

void RunLoopRelay::retarget(Linux::IRunLoop* next)
{
    // The same loop means nothing to move; unregistering and registering again would only churn
    // the host.
    if (next == target.get())
        return;
    // Kept: the old loop must outlive the unregistrations even if the host lets go of it.
    IPtr<Linux::IRunLoop> previous = target;
    target = next;
    // For each handler, it leaves the old loop before it joins the new one.
    for (const Watch& watch : watches)
    {
        if (previous)
            previous->unregisterEventHandler(watch.handler);
        if (target)
            target->registerEventHandler(watch.handler, watch.fd);
    }
    for (const Timer& timer : timers)
    {
        if (previous)
            previous->unregisterTimer(timer.handler);
        if (target)
            target->registerTimer(timer.handler, timer.milliseconds);
    }
}

tresult PLUGIN_API RunLoopRelay::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // Forwarded first: if the host refuses, nothing is recorded and the caller sees the host's
    // result. With no target, the registration is only recorded and reports success.
    if (!handler)
        return kInvalidArgument;
    if (target)
    {
        const tresult result = target->registerEventHandler(handler, fd);
        if (result != kResultOk)
            return result;
    }
    watches.push_back({IPtr<Linux::IEventHandler>(handler), fd});
    return kResultOk;
}

tresult PLUGIN_API RunLoopRelay::unregisterEventHandler(Linux::IEventHandler* handler)
{
    auto it = std::find_if(watches.begin(), watches.end(), [handler](const Watch& w) { return w.handler == handler; });
    if (it == watches.end())
        return kResultFalse;
    // Removed first: the host may call back into this relay from inside its unregistration.
    const IPtr<Linux::IEventHandler> keep = it->handler;
    watches.erase(it);
    if (target)
        target->unregisterEventHandler(handler);
    return kResultOk;
}

tresult PLUGIN_API RunLoopRelay::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval is refused before anything else, whether or not there is a target.
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    if (target)
    {
        const tresult result = target->registerTimer(handler, milliseconds);
        if (result != kResultOk)
            return result;
    }
    timers.push_back({IPtr<Linux::ITimerHandler>(handler), milliseconds});
    return kResultOk;
}

tresult PLUGIN_API RunLoopRelay::unregisterTimer(Linux::ITimerHandler* handler)
{
    // Unknown handlers give kResultFalse; as with watches, keep holds the handler until the host
    // has let go of it, since the erase drops the relay's reference.
    auto it = std::find_if(timers.begin(), timers.end(), [handler](const Timer& t) { return t.handler == handler; });
    if (it == timers.end())
        return kResultFalse;
    const IPtr<Linux::ITimerHandler> keep = it->handler;
    timers.erase(it);
    if (target)
        target->unregisterTimer(handler);
    return kResultOk;
}

tresult PLUGIN_API RunLoopRelay::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
    {
        // The reference is added on success, for the caller to release.
        addRef();
        *obj = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API RunLoopRelay::release()
{
    // Deleting at zero runs the destructor, which unregisters everything from the target.
    const uint32 left = --refCount;
    if (left == 0)
        delete this;
    return left;
}

} // namespace scorchwire::gui::x11
