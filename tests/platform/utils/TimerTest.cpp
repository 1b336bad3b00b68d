/*
 * Drives timers and timeouts with a virtual clock, so that each test decides at which millisecond
 * a frame runs and nothing waits in real time. Listeners write what they receive, with the clock
 * time, to a journal, and the tests compare the whole journal, which catches extra or misplaced
 * events as well as lacking ones. Time moves only between frames, so an event carries the time of
 * the frame that sent it, not the time it was due.
 */
#include "platform/utils/Timer.h"

#include "platform/MainLoop.h"
#include "platform/events/TimerEvent.h"
#include "platform/utils/Timeout.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using platform::MainLoop;
using platform::events::Event;
using platform::events::EventListener;
using platform::events::TimerEvent;
using platform::utils::Timer;

namespace {

using Journal = std::vector<std::string>;

// A virtual clock, a loop of its own and a journal of what timers send.
struct TimerRig {
    // Runs one frame of the loop at that clock time.
    void frameAt(double ms) {
        clock->waitUntil(ms);
        loop.runFrame();
    }
    // Steps on from the present clock time, without a frame at that time itself, and includes
    // `endMs`: from 0, `framesUntil(600, 50)` runs frames at 50, 100 and so on to 600.
    void framesUntil(double endMs, double step) {
        for (double t = clock->getTimer() + step; t <= endMs; t += step) {
            frameAt(t);
        }
    }
    // Records "timer:<count>@<ms>" and "complete@<ms>"; onTick runs after the record.
    void watch(Timer& timer) {
        timer.addEventListener(TimerEvent::TIMER, EventListener([this, &timer](Event&) {
                                   journal.push_back("timer:" + std::to_string(timer.currentCount()) + "@" +
                                                     std::to_string(clock->getTimer()));
                                   if (onTick) {
                                       // Must stay the last step of the listener: the callback may
                                       // destroy the timer, after which `timer` refers to nothing.
                                       onTick();
                                   }
                               }));
        timer.addEventListener(TimerEvent::TIMER_COMPLETE, EventListener([this](Event&) {
                                   journal.push_back("complete@" + std::to_string(clock->getTimer()));
                               }));
    }

    testsupport::ScopedVirtualClock clock;
    MainLoop loop;
    Journal journal;
    std::function<void()> onTick;
};

// Inheriting the rig lets the tests use `loop`, `journal` and `frameAt` directly; a timer local to
// a test body is destroyed before the loop it was given.
class TimerTest : public testing::Test, protected TimerRig {};

} // namespace

TEST_F(TimerTest, TicksUntilTheRepeatCountThenCompletes) {
    Timer timer(100, 3, loop);
    watch(timer);
    EXPECT_FALSE(timer.running());
    timer.start();
    EXPECT_TRUE(timer.running());
    framesUntil(600, 50);
    EXPECT_EQ(journal, (Journal{"timer:1@100", "timer:2@200", "timer:3@300", "complete@300"}));
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentCount(), 3);
}

TEST_F(TimerTest, WithoutARepeatCountItGoesOnUntilStopped) {
    Timer timer(100, 0, loop);
    watch(timer);
    timer.start();
    timer.start(); // no second schedule
    framesUntil(400, 25);
    timer.stop();
    // Were the timer still running, these frames would add a tick at 500; stopping keeps the count
    // at 4.
    framesUntil(800, 25);
    EXPECT_EQ(journal, (Journal{"timer:1@100", "timer:2@200", "timer:3@300", "timer:4@400"}));
    EXPECT_EQ(timer.currentCount(), 4);
}

// The listener acts on the second tick, which is also the last by the repeat count. Stopping or
// resetting there holds back the completion event; they differ in the count left, 2 or 0.
TEST(TimerListenerTest, AListenerMayStopResetOrRestartTheTimer) {
    const struct {
        const char* name;
        Journal expected;
        int count;
    } cases[] = {
        {"stop", {"timer:1@100", "timer:2@200"}, 2},
        {"reset", {"timer:1@100", "timer:2@200"}, 0},
        {"restart", {"timer:1@100", "timer:2@200", "timer:1@300", "timer:2@400", "complete@400"}, 2},
    };
    for (const auto& c : cases) {
        // A new rig for each case, so that the clock, loop and journal start afresh.
        TimerRig rig;
        Timer timer(100, 2, rig.loop);
        rig.watch(timer);
        // Restarting brings the count to 2 a second time, at 400; without this flag the timer
        // would be restarted again there and never complete.
        bool acted = false;
        rig.onTick = [&] {
            if (timer.currentCount() == 2 && !acted) {
                acted = true;
                const std::string name = c.name;
                if (name == "stop") {
                    timer.stop();
                } else {
                    timer.reset();
                    if (name == "restart") {
                        timer.start();
                    }
                }
            }
        };
        timer.start();
        rig.framesUntil(600, 50);
        EXPECT_EQ(rig.journal, c.expected) << c.name;
        EXPECT_EQ(timer.currentCount(), c.count) << c.name;
    }
}

// The listener destroys the timer while it is sending its only tick, so the completion that would
// follow in the same frame must not be sent.
TEST_F(TimerTest, ATimerDestroyedByItsListenerSendsNothingMore) {
    auto timer = std::make_unique<Timer>(100, 1, loop);
    watch(*timer);
    onTick = [&timer] { timer.reset(); };
    timer->start();
    framesUntil(300, 50);
    EXPECT_EQ(journal, (Journal{"timer:1@100"}));
}

TEST_F(TimerTest, ALateLoopDropsMissedTicks) {
    Timer timer(100, 0, loop);
    watch(timer);
    timer.start();
    frameAt(350);
    frameAt(360);
    frameAt(400);
    frameAt(460);
    // The frame at 350 sends one tick for the three that were due at 100, 200 and 300. The next
    // delay counts from that frame, so the tick is due at 450: nothing at 400, one at 460.
    EXPECT_EQ(journal, (Journal{"timer:1@350", "timer:2@460"}));
}

// Two frames at the same clock time give one tick each, so a zero delay neither needs the clock to
// move nor repeats within a frame.
TEST_F(TimerTest, AZeroDelayTicksOncePerFrame) {
    Timer timer(0, 3, loop);
    watch(timer);
    timer.start();
    frameAt(0);
    frameAt(0);
    frameAt(10);
    EXPECT_EQ(journal, (Journal{"timer:1@0", "timer:2@0", "timer:3@10", "complete@10"}));
}

TEST_F(TimerTest, ChangingTheDelayOrRepeatCountWhileRunning) {
    Timer timer(100, 0, loop);
    watch(timer);
    timer.start();
    frameAt(50);
    // The new delay counts from the change, not from the start: 50 + 200 gives a tick at 250. The
    // refused values after it leave both the delay and that schedule as they were.
    EXPECT_TRUE(timer.setDelay(200));
    EXPECT_FALSE(timer.setDelay(-1));
    EXPECT_FALSE(timer.setDelay(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(timer.delay(), 200);
    framesUntil(250, 50);
    EXPECT_EQ(journal, (Journal{"timer:1@250"}));

    // One tick has already been sent, so a repeat count of 1 is reached at once: the timer stops,
    // without a completion event.
    timer.setRepeatCount(1);
    EXPECT_FALSE(timer.running());
    framesUntil(800, 50);
    EXPECT_EQ(journal, (Journal{"timer:1@250"}));
    // The constructor turns a negative delay into 0, where `setDelay` refuses it.
    EXPECT_EQ(Timer(-5, 0, loop).delay(), 0);
}

TEST_F(TimerTest, TimeoutsRunBetweenFramesInTheOrderOfTheirTime) {
    using platform::utils::clearTimeout;
    using platform::utils::setTimeout;
    loop.addEnterFrame([this] { journal.push_back("frame@" + std::to_string(clock->getTimer())); });
    setTimeout([this] { journal.push_back("a"); }, 100, loop);
    setTimeout([this] { journal.push_back("b"); }, 50, loop);
    setTimeout([this] { journal.push_back("c"); }, 100, loop);
    const auto dropped = setTimeout([this] { journal.push_back("dropped"); }, 10, loop);
    // A delay that is not a number counts as 0, so "d" runs in the first frame. The timeout it
    // sets for 0 ms waits for the next frame even though it is already due, which keeps a callback
    // that renews itself from holding up the loop.
    setTimeout(
        [this] {
            journal.push_back("d");
            setTimeout([this] { journal.push_back("d's own"); }, 0, loop);
        },
        std::numeric_limits<double>::quiet_NaN(), loop);
    loop.post([this] { journal.push_back("posted"); });
    clearTimeout(dropped, loop);
    // Clearing a timeout a second time does nothing.
    clearTimeout(dropped, loop);

    frameAt(0);
    frameAt(100);
    frameAt(200);
    // In each frame the due timeouts run before the frame handler. At 100 they go by due time,
    // "d's own" (0), "b" (50), then "a" and "c" (both 100) in the order they were set.
    EXPECT_EQ(journal, (Journal{"posted", "d", "frame@0", "d's own", "b", "a", "c", "frame@100", "frame@200"}));
}
