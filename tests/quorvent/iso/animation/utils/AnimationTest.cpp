/*
 * Checks the playback clock: which animation starts by default, how time moves the position, and
 * what happens at either end. The position is a fractional frame count that grows by seconds *
 * rate * speed; `getFrame` gives its whole part. Looping wraps the position, while a single play
 * stops at the end it reaches and signals `animEnded` once. `play` changes the name, resets the
 * position and signals `animChanged` when the name differs.
 */
#include "quorvent/iso/animation/utils/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quorvent::iso::animation::utils {
namespace {

struct DefaultCase {
    std::vector<std::string> names;
    std::string played;
};

class AnimationDefault : public testing::TestWithParam<DefaultCase> {};

// "Stand" wins over "Anim" and "Idle" even when listed last. With no preferred name the first one
// is taken, and with no names at all nothing plays, so `loop` stays false.
TEST_P(AnimationDefault, PlaysThePreferredNameElseTheFirstLooping) {
    const DefaultCase& c = GetParam();
    const Animation animation(c.names, std::vector<std::int32_t>(c.names.size(), 10), 10);
    EXPECT_EQ(animation.getAnimName(), c.played);
    EXPECT_EQ(animation.loop, !c.played.empty());
    EXPECT_EQ(animation.getFrame(), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, AnimationDefault,
                         testing::Values(DefaultCase{{"Walk", "Idle"}, "Idle"}, DefaultCase{{"Run", "Jump"}, "Run"},
                                         DefaultCase{{"Anim", "Idle", "Stand"}, "Stand"},
                                         DefaultCase{{"Walk", "Anim"}, "Anim"}, DefaultCase{{}, ""}));

// One animation "Walk" of 10 frames and one "Stop" of 1, at 10 frames per second.
class AnimationPlay : public testing::Test {
protected:
    // The constructor of the animation has already started "Walk" by now, so that first start is
    // not in the recorded changes.
    AnimationPlay() {
        animation.animEnded.add([this] { ++ended; });
        animation.animChanged.add([this](const std::string& name) { changes.push_back(name); });
    }

    // Valid from position 0 at speed 1, because `update` adds to the position: 3.5 frames take
    // 0.35 s.
    void advanceTo(double progression) {
        animation.update(progression / 10);
        ASSERT_DOUBLE_EQ(animation.getFrameProgression(), progression);
    }

    Animation animation{{"Walk", "Stop"}, {10, 1}, 10};
    int ended = 0;
    std::vector<std::string> changes;
};

// An unknown name leaves the running animation as it was: the position stays at 3.5 and the `true`
// passed for looping is not taken over.
TEST_F(AnimationPlay, ANameNotAvailableChangesNothing) {
    animation.play("Walk", false);
    advanceTo(3.5);
    changes.clear();
    animation.play("Jump", true);
    EXPECT_EQ(animation.getAnimName(), "Walk");
    EXPECT_FALSE(animation.loop);
    EXPECT_EQ(animation.getFrameProgression(), 3.5);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(animation.exists("Jump"));
    EXPECT_EQ(animation.getAnimLength("Jump"), 0);
}

TEST_F(AnimationPlay, PlayingTheCurrentNameRestartsItWithoutAChange) {
    advanceTo(4);
    changes.clear();
    // The position goes back to 0 and the new loop setting is taken, but listeners hear nothing
    // since the name is the same.
    animation.play("Walk", false);
    EXPECT_EQ(animation.getFrameProgression(), 0);
    EXPECT_FALSE(animation.loop);
    EXPECT_TRUE(changes.empty());
}

TEST_F(AnimationPlay, ListenersOfAChangeSeeTheNewNameAndTheOldPosition) {
    advanceTo(4);
    double seen = -1;
    // The signal goes out before the position is reset, so a listener can still read where the
    // previous animation was, here at 4.
    animation.animChanged.add([&](const std::string&) { seen = animation.getFrameProgression(); });
    animation.play("Stop", true);
    EXPECT_EQ(changes, std::vector<std::string>{"Stop"});
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(animation.getFrameProgression(), 0);
}

TEST_F(AnimationPlay, ANonLoopingAnimationStopsOnItsLastFrameAndEndsOnce) {
    animation.play("Walk", false);
    // One second is 10 frames, which reaches the length. The position is held at 9.999, just below
    // 10, so that its whole part is still the last frame, 9.
    animation.update(1);
    EXPECT_EQ(animation.getFrame(), 9);
    EXPECT_DOUBLE_EQ(animation.getFrameProgression(), 9.999);
    EXPECT_EQ(ended, 1);
    animation.update(1);
    animation.update(0.5);
    EXPECT_DOUBLE_EQ(animation.getFrameProgression(), 9.999);
    EXPECT_EQ(ended, 1);
    // Playing again rearms the end signal, even for the same name.
    animation.play("Walk", false);
    animation.update(2);
    EXPECT_EQ(ended, 2);
}

TEST_F(AnimationPlay, ALoopingAnimationKeepsWhatPassedTheEnd) {
    // 12.5 frames wrap to 2.5, and 32 more give 34.5, which wraps three times to 4.5. The second
    // check allows a tolerance for the rounding of 3.2 * 10.
    animation.update(1.25);
    EXPECT_DOUBLE_EQ(animation.getFrameProgression(), 2.5);
    EXPECT_EQ(animation.getFrame(), 2);
    animation.update(3.2);
    EXPECT_NEAR(animation.getFrameProgression(), 4.5, 1e-9);
    EXPECT_EQ(ended, 0);
}

TEST_F(AnimationPlay, BackwardLoopingWrapsBelowZero) {
    advanceTo(0.5);
    animation.set_speed(-1);
    // 0.5 - 1 = -0.5, which wraps to 10 - 0.5 = 9.5.
    animation.update(0.1);
    EXPECT_DOUBLE_EQ(animation.getFrameProgression(), 9.5);
    EXPECT_EQ(animation.getFrame(), 9);
}

TEST_F(AnimationPlay, BackwardPlayStartsOnTheLastFrameAndEndsAtZero) {
    // The speed has to be set before `play`, which picks the starting end from its sign. One
    // second at -2 would go 20 frames back, so the position is held at 0.
    animation.set_speed(-2);
    animation.play("Walk", false);
    EXPECT_DOUBLE_EQ(animation.getFrameProgression(), 9.999);
    animation.update(1);
    EXPECT_EQ(animation.getFrameProgression(), 0);
    EXPECT_EQ(ended, 1);
}

TEST_F(AnimationPlay, SpeedScalesTheAdvanceAndKeepsThePosition) {
    advanceTo(2);
    animation.set_speed(0.5);
    EXPECT_EQ(animation.getFrameProgression(), 2);
    // 2 + 0.4 * 10 * 0.5 = 4. Setting the speed leaves the position alone and affects later
    // updates.
    animation.update(0.4);
    EXPECT_DOUBLE_EQ(animation.getFrameProgression(), 4);
}

struct StillCase {
    const char* what;
    double speed;
    bool paused;
    const char* name;
};

class AnimationStill : public testing::TestWithParam<StillCase> {};

TEST_P(AnimationStill, NeverAdvancesNorEnds) {
    const StillCase& c = GetParam();
    Animation animation({"Walk", "Stop"}, {10, 1}, 10);
    int ended = 0;
    animation.animEnded.add([&] { ++ended; });
    animation.play(c.name, false);
    // Set after `play`, so each case starts from the normal position 0 and differs only in what
    // happens during the updates. Five seconds would otherwise run far past the 10 frames and
    // signal an end.
    animation.set_speed(c.speed);
    animation.set_paused(c.paused);
    const double before = animation.getFrameProgression();
    for (int i = 0; i < 5; ++i) {
        animation.update(1);
    }
    EXPECT_EQ(animation.getFrameProgression(), before);
    EXPECT_EQ(ended, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationStill,
                         testing::Values(StillCase{"speedZero", 0, false, "Walk"}, StillCase{"paused", 1, true, "Walk"},
                                         StillCase{"oneFrame", 1, false, "Stop"},
                                         // Would otherwise leave the position not a number for good.
                                         StillCase{"speedNotANumber", std::numeric_limits<double>::quiet_NaN(), false,
                                                   "Walk"}),
                         [](const testing::TestParamInfo<StillCase>& info) { return std::string(info.param.what); });

// Updating must cope with having no current animation and no length to wrap or stop at.
TEST(Animation, WithoutNamesNothingPlaysAndTheFrameIsZero) {
    Animation animation({}, {}, 10);
    animation.update(1);
    EXPECT_EQ(animation.getAnimName(), "");
    EXPECT_EQ(animation.getFrame(), 0);
}

} // namespace
} // namespace quorvent::iso::animation::utils
