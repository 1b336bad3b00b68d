/*
 * Drives a FrameTickProvider by hand: a virtual clock is advanced, one frame of the main loop is
 * run, and the listeners receive the elapsed seconds times the speed. The fixture registers a
 * recording listener for each test, but nothing arrives until start is called. The tests cover
 * stopping, restarting, listener order and the provider's lifetime.
 */
#include "quorvent/tools/time/tick/FrameTickProvider.h"

#include "platform/MainLoop.h"
#include "quorvent/core/Engine.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace quorvent::tools::time::tick {
namespace {

class FrameTickProviderTest : public ::testing::Test {
protected:
    FrameTickProviderTest() { clock.add(ticks); }

    // Moves the virtual clock on, then runs one frame of the loop.
    void frameAfter(double ms) {
        virtualClock->advance(ms);
        loop.runFrame();
    }

    // Members are destroyed in reverse order, so the provider goes before the loop it was built
    // on.
    testsupport::ScopedVirtualClock virtualClock;
    platform::MainLoop loop;
    FrameTickProvider clock{loop};
    std::vector<double> received;
    ITickProvider::TickListener ticks{[this](double time) { received.push_back(time); }};
};

TEST_F(FrameTickProviderTest, EachFrameGivesTheSecondsSinceThePreviousOneTimesTheSpeed) {
    clock.start();
    frameAfter(16);
    clock.set_timeSpeed(2);
    frameAfter(16);
    frameAfter(1000);
    EXPECT_EQ(received, (std::vector<double>{0.016, 0.032, 2}));
}

// A step that measures 0 ms is raised to 0.001 s so that time still moves on. The speed is applied
// afterwards, hence 0.002 and not 0.001 at double speed.
TEST_F(FrameTickProviderTest, FramesWithinOneMillisecondGiveTheFloorBeforeTheSpeed) {
    clock.start();
    frameAfter(0);
    frameAfter(0.4);
    clock.set_timeSpeed(2);
    frameAfter(0);
    EXPECT_EQ(received, (std::vector<double>{0.001, 0.001, 0.002}));
}

TEST_F(FrameTickProviderTest, NothingIsGivenWhileStopped) {
    loop.runFrame();
    clock.start();
    clock.stop();
    clock.stop();
    frameAfter(16);
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(clock.isPlaying());
}

// One entry of 10 + 6 = 16 ms proves both points: a reset would give 0.006 and a second
// registration two entries.
TEST_F(FrameTickProviderTest, StartingTwiceNeitherRegistersTwiceNorResetsTheTime) {
    clock.start();
    virtualClock->advance(10);
    clock.start();
    EXPECT_TRUE(clock.isPlaying());
    frameAfter(6);
    EXPECT_EQ(received, std::vector<double>{0.016});
}

// The 2000 ms spent stopped are left out because start takes a new reference time.
TEST_F(FrameTickProviderTest, AfterAStopTheNextTickMeasuresFromTheRestart) {
    clock.start();
    frameAfter(16);
    clock.stop();
    virtualClock->advance(2000);
    clock.start();
    frameAfter(20);
    EXPECT_EQ(received, (std::vector<double>{0.016, 0.02}));
}

// NaN fails every comparison, so it falls back to 1 like zero and negative speeds. The setter
// returns the stored value, not the given one.
TEST_F(FrameTickProviderTest, TheTimeSpeedIsAPositiveNumberOrOne) {
    struct Case {
        double given;
        double stored;
    };
    for (const Case& c :
         {Case{0.5, 0.5}, Case{0, 1}, Case{-3, 1}, Case{std::numeric_limits<double>::quiet_NaN(), 1}, Case{4, 4}}) {
        EXPECT_EQ(clock.set_timeSpeed(c.given), c.stored) << c.given;
        EXPECT_EQ(clock.timeSpeed(), c.stored) << c.given;
    }
}

TEST_F(FrameTickProviderTest, ListenersAreCalledNewestFirstOnceEachAndCanBeRemoved) {
    std::vector<int> order;
    ITickProvider::TickListener first([&](double) { order.push_back(1); });
    ITickProvider::TickListener second([&](double) { order.push_back(2); });
    clock.add(first);
    clock.add(second);
    // Adding a known listener again neither duplicates it nor moves it to the front: the first
    // frame still gives 2, then 1.
    clock.add(first);
    clock.start();
    frameAfter(16);
    clock.remove(second);
    clock.remove(ticks);
    frameAfter(16);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(received.size(), 1u);
}

// The provider has to leave the loop on destruction, or the second frame would call into a dead
// object.
TEST_F(FrameTickProviderTest, AProviderGoneLeavesTheLoop) {
    auto shortLived = std::make_unique<FrameTickProvider>(loop);
    int ticksSeen = 0;
    shortLived->add([&](double) { ++ticksSeen; });
    shortLived->start();
    loop.runFrame();
    shortLived.reset();
    loop.runFrame();
    EXPECT_EQ(ticksSeen, 1);
}

TEST_F(FrameTickProviderTest, DrivesAnEngineFrameByFrame) {
    core::Engine engine;
    std::vector<double> updates;
    engine.updateStart.add([&] { updates.push_back(-1); });
    clock.add({&engine, &core::Engine::update});
    clock.start();
    frameAfter(16);
    frameAfter(17);
    // This listener is built anew, so removal must recognize it by its object and method rather
    // than by its address.
    clock.remove({&engine, &core::Engine::update});
    frameAfter(16);
    EXPECT_EQ(updates.size(), 2u);
}

} // namespace
} // namespace quorvent::tools::time::tick
