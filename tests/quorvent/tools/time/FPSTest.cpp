/*
 * Feeds frame durations in seconds to FPS and checks the count it reports for each completed
 * second. Frames and time accumulate across calls, and a completed second publishes its count and
 * adds it to the statistics. The quarter and half steps are exact in binary, so a second completes
 * on the expected call.
 */
#include "quorvent/tools/time/FPS.h"

#include <gtest/gtest.h>

#include <deque>

namespace quorvent::tools::time {
namespace {

TEST(FPSTest, ASecondCompletesWithTheFramesCountedInIt) {
    FPS fps;
    for (int frame = 0; frame < 3; ++frame) {
        fps.udpate(0.25);
    }
    EXPECT_EQ(fps.current(), 0);
    EXPECT_TRUE(fps.stats().getSamples().empty());
    fps.udpate(0.25);
    EXPECT_EQ(fps.current(), 4);
    EXPECT_EQ(fps.stats().getSamples(), std::deque<double>{4});
}

TEST(FPSTest, ALongFrameCompletesOneSecondPerCallAndCarriesTheRest) {
    FPS fps;
    fps.udpate(1.5);
    EXPECT_EQ(fps.current(), 1);
    fps.udpate(0.25);
    EXPECT_EQ(fps.current(), 1);
    fps.udpate(0.25);
    EXPECT_EQ(fps.current(), 2);

    // One call completes at most one second: 2.5 leaves 1.5 over, and the following call of length
    // 0 completes another with its single frame.
    FPS slow;
    slow.udpate(2.5);
    slow.udpate(0);
    EXPECT_EQ(slow.current(), 1);
    EXPECT_EQ(slow.stats().getSamples(), (std::deque<double>{1, 1}));
}

TEST(FPSTest, ClearForgetsEverythingCounted) {
    FPS fps(2);
    fps.udpate(0.5);
    fps.udpate(0.75);
    fps.clear();
    EXPECT_EQ(fps.current(), 0);
    EXPECT_TRUE(fps.stats().getSamples().empty());
    fps.udpate(0.5);
    EXPECT_EQ(fps.current(), 0);
    fps.udpate(0.5);
    EXPECT_EQ(fps.current(), 2);
}

TEST(FPSTest, TextShowsTheCurrentCountThenTheSamples) {
    FPS fps;
    fps.udpate(1);
    EXPECT_EQ(fps.toString(), "current : 1 | " + fps.stats().toString());
    // rfind limited to position 0 acts as a starts-with test.
    EXPECT_EQ(fps.toString().rfind("current : 1 | avg : 1", 0), 0u);
}

} // namespace
} // namespace quorvent::tools::time
