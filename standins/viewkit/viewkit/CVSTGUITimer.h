#pragma once

#include "viewkit/CBaseObject.h"

#include <cstdint>
#include <functional>

namespace scorchwire::gui {

/** A UI-thread timer. It owns no clock: its ticks come from outside, through advanceAll
    (the host's run loop, or a test driving time by hand). Each tick notifies the timer
    object with kMsgTimer or calls the callback. */
class CVSTGUITimer : public CBaseObject
{
public:
    using CallbackFunc = std::function<void(CVSTGUITimer*)>;
    static const IdStringPtr kMsgTimer;

    CVSTGUITimer(CBaseObject* timerObject, uint32_t fireTimeMs = 100, bool doStart = false);
    CVSTGUITimer(CallbackFunc callback, uint32_t fireTimeMs = 100, bool doStart = true);
    ~CVSTGUITimer() override;

    bool start();
    bool stop();
    bool isRunning() const { return running; }
    void setFireTime(uint32_t ms);
    uint32_t getFireTime() const { return fireTime; }
    /** One tick now. */
    void fire();

    /** Moves every running timer's clock on by elapsedMs; a timer that comes due fires once
        (ticks missed during a long gap are dropped, not queued). Timers may start, stop or
        delete timers from inside their ticks. */
    static void advanceAll(uint32_t elapsedMs);
    static size_t getNumRunning();

private:
    CBaseObject* timerObject = nullptr;
    CallbackFunc callback;
    uint32_t fireTime;
    uint32_t elapsed = 0;
    bool running = false;
};

} // namespace scorchwire::gui
