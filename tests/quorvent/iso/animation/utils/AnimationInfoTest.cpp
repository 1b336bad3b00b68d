/*
 * Checks the arithmetic that links angles, direction indexes and frame indexes for one animation
 * record. An angle is taken relative to the start angle, brought into a single turn and rounded to
 * the nearest direction; the direction then selects a run of frames. The reverse conversion and
 * the copying of records are covered as well.
 */
#include "quorvent/iso/animation/utils/AnimationInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvent::iso::animation::utils {
namespace {

struct DirectionCase {
    std::int32_t angles;
    double startAngle;
    double degrees;
    std::int32_t direction;
};

class DegreesToIndex : public testing::TestWithParam<DirectionCase> {};

// With 8 directions each is 45 degrees wide. 337.5 lies midway between directions 7 and 0 and goes
// to 7, while 338 rounds up to 8, which wraps to 0. With a start angle of 45, 10 degrees becomes
// -35, then 325, nearest to direction 7. An angle that is not finite, or a record with no
// directions, gives 0.
TEST_P(DegreesToIndex, GivesTheNearestDirectionTiesGoingLower) {
    const DirectionCase& c = GetParam();
    const AnimationInfo info("Walk", 0, 4, c.angles, c.startAngle);
    EXPECT_EQ(info.degreesToIndex(c.degrees), c.direction);
}

INSTANTIATE_TEST_SUITE_P(Angles, DegreesToIndex,
                         testing::Values(DirectionCase{8, 0, 22.5, 0}, DirectionCase{8, 0, 23, 1},
                                         DirectionCase{8, 0, 337.5, 7}, DirectionCase{8, 0, 338, 0},
                                         DirectionCase{8, 45, 10, 7}, DirectionCase{8, 45, 30, 0},
                                         // Angles below the start angle and beyond a turn wrap into [0, 360) first.
                                         DirectionCase{8, 0, -30, 7}, DirectionCase{8, 0, -10, 0},
                                         DirectionCase{8, 350, 0, 0}, DirectionCase{4, 90, 0, 3},
                                         DirectionCase{8, 0, 720 + 23, 1}, DirectionCase{8, 0, -720 - 23, 7},
                                         DirectionCase{1, 45, 123, 0}, DirectionCase{0, 0, 200, 0},
                                         DirectionCase{8, 0, std::numeric_limits<double>::quiet_NaN(), 0},
                                         DirectionCase{8, 0, std::numeric_limits<double>::infinity(), 0}));

// Sweeps several turns both ways, since rounding up near the end of a turn could yield 8, one past
// the last direction.
TEST(AnimationInfo, DirectionIsNeverOutsideTheDirectionsWhateverTheStartAngle) {
    for (const double start : {0.0, 22.5, 45.0, 359.0, -90.0}) {
        const AnimationInfo info("Walk", 0, 1, 8, start);
        for (double degrees = -1000; degrees <= 1000; degrees += 0.75) {
            const std::int32_t direction = info.degreesToIndex(degrees);
            ASSERT_GE(direction, 0) << "start " << start << ", degrees " << degrees;
            ASSERT_LT(direction, 8) << "start " << start << ", degrees " << degrees;
        }
    }
}

TEST(AnimationInfo, DegreesOfADirection) {
    // With a single direction the result is 0, whatever the index or the start angle.
    EXPECT_EQ(AnimationInfo("Idle", 0, 1, 1, 45).indexToDegrees(3), 0);
    // 10 + 2 * 45 = 100; index 9 below gives 10 + 9 * 45 = 415.
    EXPECT_EQ(AnimationInfo("Walk", 0, 1, 8, 10).indexToDegrees(2), 100);
    // Not brought back into a turn.
    EXPECT_EQ(AnimationInfo("Walk", 0, 1, 8, 10).indexToDegrees(9), 415);
}

TEST(AnimationInfo, FrameIndexCountsDirectionsAsRunsOfFrames) {
    const AnimationInfo info("Walk", 5, 4, 8, 0);
    // Arguments are the frame, then the direction: 5 + 3 * 4 + 2 = 19.
    EXPECT_EQ(info.getFrameIndex(2, 3), 19);
    EXPECT_EQ(info.getFrameIndex(0, 0), 5);
}

TEST(AnimationInfo, CloneCopiesTheFiveValuesIntoATargetOrANewRecord) {
    const AnimationInfo source("Walk", 5, 4, 8, 22.5);
    AnimationInfo target("Other", 1, 1, 1, 0);
    // Copying into a target returns that same object, so no new record is made.
    EXPECT_EQ(&source.clone(target), &target);
    const auto fresh = source.clone();
    for (const AnimationInfo* copy : {&target, fresh.get()}) {
        EXPECT_EQ(copy->name, "Walk");
        EXPECT_EQ(copy->index, 5);
        EXPECT_EQ(copy->length, 4);
        EXPECT_EQ(copy->angles, 8);
        EXPECT_EQ(copy->m_startAngle, 22.5);
    }
}

} // namespace
} // namespace quorvent::iso::animation::utils
