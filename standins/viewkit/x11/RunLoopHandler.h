#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <atomic>
#include <functional>

namespace scorchwire::gui::x11 {

/** A file-descriptor watch or a timer on the host's run loop, calling a function. Hosts may keep
    a reference after unregistering, so the object is reference counted and disarm() makes any
    late call harmless. Use through RunLoopRegistration. */
class RunLoopHandler : public Steinberg::Linux::IEventHandler, public Steinberg::Linux::ITimerHandler
{
public:
    explicit RunLoopHandler(std::function<void()> callback) : callback(std::move(callback)) {}

    void disarm() { callback = nullptr; }

    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor) override { call(); }
    void PLUGIN_API onTimer() override { call(); }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++refCount; }
    Steinberg::uint32 PLUGIN_API release() override;

private:
    virtual ~RunLoopHandler() = default;
    void call();

    std::function<void()> callback;
    std::atomic<Steinberg::uint32> refCount{1};
};

/** One registration (a file descriptor or a timer) with a run loop, undone by unregister() or
    the destructor; safe to undo from inside its own callback. It keeps the run loop referenced
    while registered. */
class RunLoopRegistration
{
public:
    RunLoopRegistration() = default;
    RunLoopRegistration(const RunLoopRegistration&) = delete;
    RunLoopRegistration& operator=(const RunLoopRegistration&) = delete;
    ~RunLoopRegistration() { unregister(); }

    bool watchFd(Steinberg::Linux::IRunLoop* runLoop, int fd, std::function<void()> callback);
    bool startTimer(Steinberg::Linux::IRunLoop* runLoop, uint32_t milliseconds, std::function<void()> callback);
    void unregister();
    bool isRegistered() const { return handler != nullptr; }

private:
    enum class Kind { Fd, Timer };
    bool start(Steinberg::Linux::IRunLoop* runLoop, Kind kind, int fd, uint32_t ms, std::function<void()> callback);

    Steinberg::IPtr<Steinberg::Linux::IRunLoop> loop;
    RunLoopHandler* handler = nullptr;
    Kind kind = Kind::Fd;
};

} // namespace scorchwire::gui::x11
