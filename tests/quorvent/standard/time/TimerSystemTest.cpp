/*
 * Drives timers through a real engine: the fixture registers one timer system, puts each timer on
 * an entity of its own and advances time by calling the engine's update with a chosen step. A
 * shared counter records how often the default function ran. The tests pin down when a timer
 * fires, how much elapsed time is left afterwards, and how stopping, pausing and changing the
 * function affect that.
 */
#include "quorvent/standard/time/TimerSystem.h"

#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/time/components/Timer.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::time {
namespace {

using components::Timer;
using core::entity::Entity;

class TimerSystemTest : public ::testing::Test {
protected:
    // The system member is destroyed before the engine, as it is declared after it, so the
    // destructor takes it out of the engine first.
    TimerSystemTest() { engine.addSystem(system, 0); }
    ~TimerSystemTest() override { engine.removeSystem(system); }

    // The function captures the fixture, so every timer made here adds to the same count until
    // changeFunc gives it another function.
    std::shared_ptr<Timer> addTimer(double interval, bool active = true) {
        auto timer = std::make_shared<Timer>(
            interval, [this] { ++fired; }, active);
        auto entity = std::make_shared<Entity>();
        entity->add(timer);
        engine.addEntity(entity);
        return timer;
    }

    void run(int updates, double step) {
        for (int i = 0; i < updates; ++i) {
            engine.update(step);
        }
    }

    core::Engine engine;
    TimerSystem system;
    int fired = 0;
};

TEST_F(TimerSystemTest, FiresOnlyOnceMoreThanTheIntervalHasPassedAndKeepsTheOvershoot) {
    auto timer = addTimer(1);
    // Steps of 0.25 are exact in binary, so the equality checks hold. Four steps reach exactly
    // 1.0, which is not yet more than the interval; the fifth makes 1.25, fires and leaves 0.25.
    run(4, 0.25);
    EXPECT_EQ(timer->get_elapsed(), 1.0);
    EXPECT_EQ(fired, 0);
    run(1, 0.25);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer->get_elapsed(), 0.25);
    EXPECT_EQ(timer->get_remaining(), 0.75);
}

TEST_F(TimerSystemTest, FiresAtMostOncePerUpdateAndCatchesUpLater) {
    auto timer = addTimer(1);
    double remainingInside = 0;
    timer->changeFunc([&] {
        ++fired;
        remainingInside = timer->get_remaining();
    });
    run(1, 3.5);
    EXPECT_EQ(fired, 1);
    // The function runs before the interval is taken off, so it sees 1 - 3.5 = -2.5. Afterwards
    // 2.5 is left, and the two tiny steps each fire once more: 2.501 becomes 1.501, then 1.502
    // becomes 0.502.
    EXPECT_EQ(remainingInside, -2.5);
    EXPECT_EQ(timer->get_elapsed(), 2.5);
    EXPECT_LT(timer->get_remaining(), 0);
    run(1, 0.001);
    run(1, 0.001);
    EXPECT_EQ(fired, 3);
    EXPECT_GT(timer->get_remaining(), 0);
}

TEST_F(TimerSystemTest, AZeroIntervalFiresOnEveryPositiveStep) {
    auto timer = addTimer(0);
    run(3, 0.1);
    EXPECT_EQ(fired, 3);
    // Firing takes off an interval of zero, so the elapsed time simply grows. The tolerance is
    // there because adding 0.1 three times is not exact.
    EXPECT_NEAR(timer->get_elapsed(), 0.3, 1e-12);
}

TEST_F(TimerSystemTest, AnInactiveTimerWaitsForStartAndStopKeepsTheElapsedTime) {
    auto timer = addTimer(1, false);
    run(5, 0.5);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timer->get_running());
    timer->start();
    run(1, 0.75);
    timer->stop();
    // These four seconds must not count: the timer keeps 0.75, and the next 0.5 makes 1.25, which
    // fires and leaves 0.25.
    run(4, 1);
    EXPECT_EQ(timer->get_elapsed(), 0.75);
    timer->start();
    run(1, 0.5);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer->get_elapsed(), 0.25);
}

TEST_F(TimerSystemTest, APausedSystemHoldsEveryTimer) {
    auto timer = addTimer(1);
    system.pause();
    run(3, 1);
    EXPECT_EQ(timer->get_elapsed(), 0);
    system.resume();
    // Had the three paused seconds been counted, the elapsed time would be zero no longer at the
    // check above. This step alone passes the interval.
    run(1, 1.5);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerSystemTest, ATimerWithoutFunctionCountsAndReloopsAfterAWarning) {
    // The log has to exist before the timer, because the warning is expected as soon as the timer
    // is constructed.
    testsupport::RecordingLog log;
    auto timer = std::make_shared<Timer>(1, nullptr);
    EXPECT_TRUE(log.contains("warning", "Timer function is null"));
    EXPECT_EQ(log.entries().front().flag1, "sync");
    auto entity = std::make_shared<Entity>();
    entity->add(timer);
    engine.addEntity(entity);
    // The interval is still taken off without a function to call: 1.5 - 1 = 0.5.
    run(1, 1.5);
    EXPECT_EQ(timer->get_elapsed(), 0.5);
}

TEST_F(TimerSystemTest, AFunctionMayStopItsTimerOrReplaceItself) {
    auto timer = addTimer(1);
    timer->changeFunc([&] {
        ++fired;
        timer->stop();
    });
    // The first update fires and stops the timer, so the other two add no time and no call.
    run(3, 1.5);
    EXPECT_EQ(fired, 1);

    auto relay = addTimer(1);
    int replaced = 0;
    // The function is exchanged while it is running. The first update only installs the inner
    // function; the second, at 0.5 + 1.5 = 2.0, calls it.
    relay->changeFunc([&] { relay->changeFunc([&] { ++replaced; }); });
    run(1, 1.5);
    run(1, 1.5);
    EXPECT_EQ(replaced, 1);
}

TEST_F(TimerSystemTest, StartStopAndResetAllActOnEveryTimer) {
    auto first = addTimer(10);
    auto second = addTimer(10, false);
    run(1, 1);
    // The second timer was inactive during the first update, so after the next one the two stand
    // at 2 and 1.
    system.startAll();
    EXPECT_TRUE(first->get_running());
    EXPECT_TRUE(second->get_running());
    run(1, 1);
    EXPECT_EQ(first->get_elapsed(), 2);
    EXPECT_EQ(second->get_elapsed(), 1);
    system.stopAll();
    EXPECT_FALSE(first->get_running());
    EXPECT_FALSE(second->get_running());
    system.resetAll();
    EXPECT_EQ(first->get_elapsed(), 0);
    EXPECT_EQ(second->get_elapsed(), 0);
}

} // namespace
} // namespace quorvent::standard::time
