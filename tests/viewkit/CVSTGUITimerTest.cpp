/*
 * Tests a timer that never fires by itself: advanceAll moves every timer's clock forward by the
 * given milliseconds, and a timer fires once the time since its last tick reaches its period. The
 * tests cover a CBaseObject listener being notified with the timer as sender, a callback timer
 * stopping itself and forgetting another in the middle of a tick, and the running count.
 */
#include "viewkit/CVSTGUITimer.h"

#include <gtest/gtest.h>

using namespace scorchwire::gui;

namespace {
class Counter : public CBaseObject
{
public:
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        if (message == CVSTGUITimer::kMsgTimer)
            ++ticks, lastSender = sender;
        return kMessageNotified;
    }
    int ticks = 0;
    CBaseObject* lastSender = nullptr;
};
} // namespace

TEST(CVSTGUITimerTest, TicksComeFromOutsideAtTheFireTime)
{
    Counter counter;
    auto timer = makeOwned<CVSTGUITimer>(&counter, 30, true);
    CVSTGUITimer::advanceAll(29);
    EXPECT_EQ(counter.ticks, 0);
    CVSTGUITimer::advanceAll(1);
    EXPECT_EQ(counter.ticks, 1);
    EXPECT_EQ(counter.lastSender, timer.get());
    // A 300 ms jump gives one tick, not ten: a late timer fires once and does not catch up.
    CVSTGUITimer::advanceAll(300);
    EXPECT_EQ(counter.ticks, 2);
    CVSTGUITimer::advanceAll(30);
    EXPECT_EQ(counter.ticks, 3);
    timer->stop();
    CVSTGUITimer::advanceAll(100);
    EXPECT_EQ(counter.ticks, 3);
    EXPECT_EQ(CVSTGUITimer::getNumRunning(), 0u);
}

TEST(CVSTGUITimerTest, TimersMayStopAndDeleteTimersInsideTheirTicks)
{
    int firstTicks = 0, secondTicks = 0;
    CVSTGUITimer* second = nullptr;
    auto first = makeOwned<CVSTGUITimer>(
        [&](CVSTGUITimer* self) {
            ++firstTicks;
            self->stop();
            // std::exchange clears second before forget, and first stops itself, so the next
            // advanceAll fires neither timer and second never ticks.
            if (second)
                std::exchange(second, nullptr)->forget();
        },
        10);
    second = new CVSTGUITimer([&](CVSTGUITimer*) { ++secondTicks; }, 10);
    CVSTGUITimer::advanceAll(10);
    CVSTGUITimer::advanceAll(10);
    EXPECT_EQ(firstTicks, 1);
    EXPECT_EQ(secondTicks, 0);
    EXPECT_EQ(CVSTGUITimer::getNumRunning(), 0u);
}
