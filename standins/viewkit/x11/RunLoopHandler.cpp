/*
 * Implements the handler object that the host's run loop calls, and RunLoopRegistration, which
 * owns one such handler at a time. A registration creates the handler holding one reference and
 * registers it for a file descriptor or a timer. On unregister it disarms the handler before
 * removing it and dropping that reference, so calls from a host that kept its own reference do
 * nothing.
 */
#include "x11/RunLoopHandler.h"

#include <utility>

namespace scorchwire::gui::x11 {

using namespace Steinberg;

tresult PLUGIN_API RunLoopHandler::queryInterface(const TUID iid, void** obj)
{
    // FUnknown is answered with the IEventHandler base, so both interface ids give the same
    // pointer; success adds a reference that the caller must release.
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Linux::IEventHandler::iid))
        *obj = static_cast<Linux::IEventHandler*>(this);
    else if (FUnknownPrivate::iidEqual(iid, Linux::ITimerHandler::iid))
        *obj = static_cast<Linux::ITimerHandler*>(this);
    else
    {
        *obj = nullptr;
        return kNoInterface;
    }
    addRef();
    return kResultOk;
}

uint32 PLUGIN_API RunLoopHandler::release()
{
    // Atomic decrement: whichever release brings the count to zero deletes the object.
    const uint32 left = --refCount;
    if (left == 0)
        delete this;
    return left;
}

void RunLoopHandler::call()
{
    // The callback may unregister this handler, and the host may then drop its reference.
    addRef();
    if (callback)
    {
        // Copied: the callback may disarm this handler while it runs.
        auto running = callback;
        running();
    }
    release();
}

bool RunLoopRegistration::watchFd(Linux::IRunLoop* runLoop, int fd, std::function<void()> callback)
{
    return start(runLoop, Kind::Fd, fd, 0, std::move(callback));
}

bool RunLoopRegistration::startTimer(Linux::IRunLoop* runLoop, uint32_t milliseconds, std::function<void()> callback)
{
    return start(runLoop, Kind::Timer, -1, milliseconds, std::move(callback));
}

bool RunLoopRegistration::start(Linux::IRunLoop* runLoop, Kind newKind, int fd, uint32_t ms,
                                std::function<void()> callback)
{
    // One registration at a time: a new one replaces the previous one.
    unregister();
    if (!runLoop)
        return false;
    // Starts with the single reference that this registration owns.
    auto* newHandler = new RunLoopHandler(std::move(callback));
    const tresult result = newKind == Kind::Fd ? runLoop->registerEventHandler(newHandler, fd)
                                               : runLoop->registerTimer(newHandler, ms);
    if (result != kResultOk)
    {
        // Disarmed before release in case the run loop kept a reference despite failing.
        newHandler->disarm();
        newHandler->release();
        return false;
    }
    loop = runLoop;
    handler = newHandler;
    kind = newKind;
    return true;
}

void RunLoopRegistration::unregister()
{
    // Cleared before the host is called, so an unregister reentered from the callback finds
    // nothing to do.
    RunLoopHandler* old = std::exchange(handler, nullptr);
    if (!old)
        return;
    old->disarm();
    if (kind == Kind::Fd)
        loop->unregisterEventHandler(old);
    else
        loop->unregisterTimer(old);
    // Drops the reference on the run loop.
    loop = nullptr;
    old->release();
}

} // namespace scorchwire::gui::x11
