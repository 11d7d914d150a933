/*
 * Keeps every running timer in one function-local static list. start appends a timer, stop and the
 * destructor remove it, and advanceAll walks a copy of the list, adding the elapsed milliseconds
 * and firing each timer that comes due. A firing timer calls its callback when one is set, and
 * otherwise notifies its timer object with kMsgTimer.
 */
#include "viewkit/CVSTGUITimer.h"

#include <algorithm>
#include <vector>

namespace scorchwire::gui {

namespace {
std::vector<CVSTGUITimer*>& runningTimers()
{
    static std::vector<CVSTGUITimer*> timers;
    return timers;
}

bool isRegistered(CVSTGUITimer* timer)
{
    const auto& timers = runningTimers();
    return std::find(timers.begin(), timers.end(), timer) != timers.end();
}
} // namespace

const IdStringPtr CVSTGUITimer::kMsgTimer = "timer fired";

CVSTGUITimer::CVSTGUITimer(CBaseObject* timerObject, uint32_t fireTimeMs, bool doStart)
: timerObject(timerObject), fireTime(std::max<uint32_t>(fireTimeMs, 1))
{
    if (doStart)
        start();
}

CVSTGUITimer::CVSTGUITimer(CallbackFunc callback, uint32_t fireTimeMs, bool doStart)
: callback(std::move(callback)), fireTime(std::max<uint32_t>(fireTimeMs, 1))
{
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer()
{
    stop();
}

bool CVSTGUITimer::start()
{
    if (running)
        return false;
    running = true;
    // A restarted timer counts from zero.
    elapsed = 0;
    runningTimers().push_back(this);
    return true;
}

bool CVSTGUITimer::stop()
{
    if (!running)
        return false;
    running = false;
    auto& timers = runningTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    return true;
}

void CVSTGUITimer::setFireTime(uint32_t ms)
{
    fireTime = std::max<uint32_t>(ms, 1);
    elapsed = 0;
}

void CVSTGUITimer::fire()
{
    if (callback)
        callback(this);
    else if (timerObject)
        timerObject->notify(this, kMsgTimer);
}

void CVSTGUITimer::advanceAll(uint32_t elapsedMs)
{
    const std::vector<CVSTGUITimer*> snapshot = runningTimers();
    for (CVSTGUITimer* timer : snapshot)
    {
        // A tick before this one may have stopped or deleted this timer.
        if (!isRegistered(timer))
            continue;
        timer->elapsed += elapsedMs;
        if (timer->elapsed < timer->fireTime)
            continue;
        // The overshoot carries into the next period unless it is a whole period or more. With
        // fireTime 100, elapsed 90 plus 30 keeps 20, while 90 plus 250 leaves 240, which resets to
        // 0.
        timer->elapsed -= timer->fireTime;
        if (timer->elapsed >= timer->fireTime)
            timer->elapsed = 0;
        timer->fire();
    }
}

size_t CVSTGUITimer::getNumRunning()
{
    return runningTimers().size();
}

} // namespace scorchwire::gui
