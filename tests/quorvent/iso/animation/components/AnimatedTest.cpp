/*
 * Checks how the component turns an animation's current name and frame, plus an angle or direction
 * index, into a frame of its model. A change of name on the animation makes the component look up
 * the matching record, and `getDataIndex` and `get` work from that record. When the record is
 * absent or points past the frames held, the result is -1 or null and a warning is logged.
 */
#include "quorvent/iso/animation/components/Animated.h"

#include "support/FrameModels.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvent::iso::animation::components {
namespace {

using testsupport::frames::frameModel;

// "Idle": 2 frames in 8 directions (frames 0-15); "Walk": 3 frames in 4 directions (frames 16-27).
class AnimatedFixture : public testing::Test {
protected:
    AnimatedFixture() { animated.init(model, model->buildAnimation(10)); }

    std::shared_ptr<Animated::Model> model = frameModel({{"Idle", 2, 8}, {"Walk", 3, 4}});
    Animated animated;
};

TEST_F(AnimatedFixture, FollowsTheAnimationsCurrentName) {
    EXPECT_EQ(animated.m_animInfo, model->getAnimInfo("Idle"));
    // The component is not told directly: it hears of the new name through the animation and
    // replaces its cached record.
    animated.animation->play("Walk", true);
    EXPECT_EQ(animated.m_animInfo, model->getAnimInfo("Walk"));
}

struct FrameCase {
    double angle;
    bool angleIsIndex;
    std::int32_t index;
};

class AnimatedFrame : public AnimatedFixture, public testing::WithParamInterface<FrameCase> {};

// The index is the first frame of "Walk" (16), plus 3 per direction, plus the current frame 1. For
// 90 degrees, direction 1 gives 16 + 3 + 1 = 20; for -90, direction 3 gives 16 + 9 + 1 = 26. An
// index of 2.9 is cut to 2, giving 23.
TEST_P(AnimatedFrame, IsTheFrameOfTheCurrentFrameAndDirection) {
    animated.animation->play("Walk", true);
    animated.animation->update(0.15); // frame 1
    const FrameCase& c = GetParam();
    EXPECT_EQ(animated.getDataIndex(c.angle, c.angleIsIndex), c.index);
    EXPECT_EQ(animated.get(c.angle, c.angleIsIndex), model->getData(c.index));
}

INSTANTIATE_TEST_SUITE_P(Directions, AnimatedFrame,
                         testing::Values(FrameCase{0, false, 17}, FrameCase{90, false, 20}, FrameCase{-90, false, 26},
                                         FrameCase{2, true, 23}, FrameCase{2.9, true, 23},
                                         // A direction index outside the directions is brought into them rather than
                                         // reading another animation.
                                         FrameCase{-1, true, 26}, FrameCase{5, true, 20}));

TEST_F(AnimatedFixture, ReleaseStopsFollowingTheAnimation) {
    // Keeps the animation alive past the release, so that it can still change its name and show
    // that the component no longer listens.
    const auto animation = animated.animation;
    animated.release();
    EXPECT_EQ(animated.model, nullptr);
    EXPECT_EQ(animated.animation, nullptr);
    EXPECT_EQ(animated.m_animInfo, nullptr);
    animation->play("Walk", true);
    EXPECT_EQ(animated.m_animInfo, nullptr);
    EXPECT_EQ(animated.get(0, false), nullptr);
}

TEST(Animated, AModelWithoutTheCurrentAnimationShowsNothingAndSaysSo) {
    testsupport::RecordingLog log;
    const auto model = frameModel({{"Idle", 2, 1}});
    Animated animated;
    // The animation comes from another model, so its current name "Run" has no record in this one.
    // The log has to exist before `init`, which is where the warning is written.
    animated.init(model, frameModel({{"Run", 2, 1}})->buildAnimation(10));
    EXPECT_TRUE(log.contains("warning", "The model has no animation \"Run\": nothing is shown."));
    EXPECT_EQ(animated.getDataIndex(0, false), -1);
    EXPECT_EQ(animated.get(0, false), nullptr);
}

TEST(Animated, FramesBeyondTheModelShowNothing) {
    testsupport::RecordingLog log;
    const auto shortModel = frameModel({{"Idle", 2, 2}});
    Animated animated;
    animated.init(shortModel, shortModel->buildAnimation(10));
    // The record of the short model stands for a longer one than its frames hold.
    shortModel->getAnimInfo("Idle")->length = 4;
    animated.refreshAnimInfo("Idle");
    EXPECT_TRUE(log.mentions("warning", "frames beyond show nothing"));
    // With a length of 4, direction 1 starts at 0 + 1 * 4 = 4, but the model holds frames 0 to 3.
    // Direction 0 starts at 0 and still has its frame.
    EXPECT_EQ(animated.get(1, true), nullptr);
    EXPECT_NE(animated.get(0, true), nullptr);
}

} // namespace
} // namespace quorvent::iso::animation::components
