/*
 * Moves a virtual clock by hand and checks its two readings, the time since it was made and the
 * wall time, then the switch of the clock the whole program uses.
 */
#include "platform/Clock.h"
#include "platform/SystemClock.h"
#include "platform/VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

TEST(VirtualClock, MovesOnlyWhenTold) {
    // The argument sets the wall time; the timer starts at 0 regardless.
    VirtualClock clock(1'000'000);
    EXPECT_EQ(clock.getTimer(), 0);
    EXPECT_EQ(clock.now(), 1'000'000);

    clock.advance(16.7);
    EXPECT_EQ(clock.getTimer(), 16); // whole milliseconds, truncated
    EXPECT_DOUBLE_EQ(clock.now(), 1'000'016.7);

    clock.advance(-50); // time never runs back
    EXPECT_EQ(clock.getTimer(), 16);
}

TEST(VirtualClock, WaitUntilJumpsForwardButNeverBack) {
    VirtualClock clock;
    clock.waitUntil(40);
    EXPECT_EQ(clock.getTimer(), 40);
    clock.waitUntil(10);
    EXPECT_EQ(clock.getTimer(), 40);
}

TEST(VirtualClock, SetNowMovesTheWallTimeOnly) {
    VirtualClock clock;
    clock.advance(500);
    clock.setNow(1'709'456'707'000);
    EXPECT_EQ(clock.getTimer(), 500);
    EXPECT_EQ(clock.now(), 1'709'456'707'000);
    // Wall time goes on from the value set: 1000 ms later it reads 1000 more, while the timer goes
    // its own way.
    clock.advance(1000);
    EXPECT_EQ(clock.now(), 1'709'456'708'000);
}

TEST(Clock, InstalledClockServesEveryoneUntilRemoved) {
    auto clock = std::make_shared<VirtualClock>(42);
    Clock::use(clock);
    EXPECT_EQ(&Clock::current(), clock.get());
    EXPECT_EQ(Clock::current().now(), 42);

    // Restores the system clock for later tests.
    Clock::use(nullptr);
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::current()), nullptr);
}

} // namespace
} // namespace platform
