/*
 * Checks a system that, on each engine update, puts a follower at its target's position plus
 * scaled offsets, gives it the target's angle and sets its depth to the target's plus a step. The
 * fixture keeps the components of both entities as members, so a test changes the target's
 * members, runs engine.update and reads the follower's. The link to the target does not own it, so
 * following has to end when the target's position is destroyed or initialised anew.
 */
#include "quorvent/iso/misc/FollowSystem.h"

#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/components/Display.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvent::iso::misc {
namespace {

using components::Follow;
using core::entity::Entity;
using depth::components::IsoDepth;
using standard::components::Display;
using standard::components::Position2d;

class FollowFixture : public testing::Test {
protected:
    // The body runs after all members are built, so the target is complete when it joins. The
    // follower joins only when a test calls follower, because its Follow differs from case to
    // case.
    FollowFixture() {
        engine.addSystem(system, 41);
        targetDisplay->init(nullptr);
        engine.addEntity(target);
    }

    // A follower at (0, 0) with a depth of 7 when it has one.
    std::shared_ptr<Entity> follower(std::shared_ptr<Follow> follow, bool withDepth = true) {
        auto entity = std::make_shared<Entity>("follower");
        entity->add(followerPosition).add(std::move(follow));
        // Without depth, the followerDepth member stays outside the entity and keeps its 7, which
        // lets a test prove that it was not touched.
        if (withDepth) {
            entity->add(followerDepth);
        }
        engine.addEntity(entity);
        return entity;
    }

    void expectAt(double x, double y) const {
        // The entity shares this very component, so the member shows what the system wrote.
        EXPECT_DOUBLE_EQ(followerPosition->coords->x, x);
        EXPECT_DOUBLE_EQ(followerPosition->coords->y, y);
    }

    core::Engine engine;
    FollowSystem system;
    std::shared_ptr<Position2d> targetPosition = std::make_shared<Position2d>(100, 200, 90);
    std::shared_ptr<IsoDepth> targetDepth = std::make_shared<IsoDepth>(50);
    std::shared_ptr<Display> targetDisplay = std::make_shared<Display>();
    // Members are initialised in the order of declaration, so this one must stay below the three
    // target components it reads through this.
    std::shared_ptr<Entity> target = [this] {
        auto entity = std::make_shared<Entity>("target");
        entity->add(targetPosition).add(targetDepth).add(targetDisplay);
        return entity;
    }();
    std::shared_ptr<Position2d> followerPosition = std::make_shared<Position2d>(0, 0, 0);
    std::shared_ptr<IsoDepth> followerDepth = std::make_shared<IsoDepth>(7);
};

struct ScaleCase {
    double scaleX;
    double scaleY;
    double x;
    double y;
};

class FollowScales : public FollowFixture, public testing::WithParamInterface<ScaleCase> {};

TEST_P(FollowScales, OffsetsAreScaledByTheTargetDisplay) {
    const ScaleCase& c = GetParam();
    targetDisplay->setScales(c.scaleX, c.scaleY);
    // With scales -1 and 2, x is 100 + 10 * -1 = 90 and y is 200 - 20 * 2 = 160. The depth is 50 +
    // 1 = 51 whatever the scales.
    follower(std::make_shared<Follow>(targetPosition, targetDepth, targetDisplay, 10, -20, 1));
    engine.update(0.1);
    expectAt(c.x, c.y);
    // Mirroring affects the offsets only; the angle is taken over unchanged.
    EXPECT_DOUBLE_EQ(followerPosition->get_angle(), 90);
    EXPECT_DOUBLE_EQ(followerDepth->depth, 51);
}

INSTANTIATE_TEST_SUITE_P(Displays, FollowScales,
                         testing::Values(ScaleCase{1, 1, 110, 180},     // as given
                                         ScaleCase{-1, 2, 90, 160},     // a mirrored target: x - 10, y - 40
                                         ScaleCase{-0.5, 1, 95, 180})); // mirrored and smaller

TEST_F(FollowFixture, FollowsTheTargetFrameByFrame) {
    follower(std::make_shared<Follow>(targetPosition, targetDepth, targetDisplay, 0, -120, 1));
    // Leaves the follower at (100, 80). The second update has to start again from the target, 250
    // - 120 = 130, and not add to where the follower already is.
    engine.update(0.1);
    targetPosition->setCoords(300, 250);
    targetPosition->set_angle(180);
    targetDepth->depth = 80;
    engine.update(0.1);
    expectAt(300, 130);
    EXPECT_DOUBLE_EQ(followerPosition->get_angle(), 180);
    EXPECT_DOUBLE_EQ(followerDepth->depth, 81);
}

// What is missing on either side, and where the follower ends (it starts at (0, 0) with depth 7).
struct MissingCase {
    // True means that the part is present. The first three flags choose what Follow is given, the
    // fourth whether the follower has its own depth.
    bool target;
    bool targetDisplay;
    bool targetDepth;
    bool followerDepth;
    double x;
    double y;
    double depth;
};

class FollowMissing : public FollowFixture, public testing::WithParamInterface<MissingCase> {};

TEST_P(FollowMissing, LeavesOutWhatIsNotThere) {
    const MissingCase& c = GetParam();
    // Scales other than 1 tell the cases apart: with the display the follower ends at (120, 160),
    // without it at (110, 180).
    targetDisplay->setScales(2, 2);
    follower(std::make_shared<Follow>(c.target ? targetPosition : nullptr, c.targetDepth ? targetDepth : nullptr,
                                      c.targetDisplay ? targetDisplay : nullptr, 10, -20, 1),
             c.followerDepth);
    engine.update(0.1);
    expectAt(c.x, c.y);
    EXPECT_DOUBLE_EQ(followerDepth->depth, c.depth);
}

INSTANTIATE_TEST_SUITE_P(
    Components, FollowMissing,
    testing::Values(MissingCase{true, false, false, true, 110, 180, 7}, // unscaled offsets, own depth kept
                    MissingCase{true, true, true, false, 120, 160, 7},  // a follower without depth only moves
                    MissingCase{false, true, true, true, 0, 0, 7}));    // without target nothing happens

TEST_F(FollowFixture, AFollowerKeepsNothingOfADestroyedTargetAlive) {
    const auto follow = std::make_shared<Follow>(targetPosition, targetDepth, targetDisplay, 10, -20, 1);
    follower(follow);
    engine.update(0.1);
    const std::weak_ptr<Position2d> watchedPosition = targetPosition;
    const std::weak_ptr<Display> watchedDisplay = targetDisplay;
    // The engine and the entity own the components as well, so both must let go along with the
    // members before the weak pointers can expire.
    engine.removeEntity(target);
    target.reset();
    targetPosition.reset();
    targetDepth.reset();
    targetDisplay.reset();
    EXPECT_TRUE(watchedPosition.expired());
    EXPECT_TRUE(watchedDisplay.expired());
    engine.update(0.1);
    // With the target gone the follower rests at its last place and depth; it does not return to
    // (0, 0).
    expectAt(110, 180);
    EXPECT_DOUBLE_EQ(followerDepth->depth, 51);
}

TEST_F(FollowFixture, APositionTakenForAnotherEntityIsNoLongerFollowed) {
    const auto follow = std::make_shared<Follow>(targetPosition, targetDepth, targetDisplay, 10, -20, 1);
    follower(follow);
    engine.update(0.1);
    // The target was destroyed and its pooled position handed to a new entity, which re-initialises it.
    targetPosition->init(400, 400, 0);
    engine.update(0.1);
    // Still following would have given (410, 380).
    expectAt(110, 180);
    EXPECT_TRUE(follow->target.expired());
    // The display was not initialised again, yet it is dropped together with the position.
    EXPECT_TRUE(follow->targetDisplay.expired());
    targetPosition->init(100, 200, 90);
    engine.update(0.1);
    expectAt(110, 180);
    // With the old values back, a resumed following would end at (110, 180) too, so only the
    // expired link tells the two apart.
    EXPECT_TRUE(follow->target.expired()) << "a follower that stopped stays stopped";
}

} // namespace
} // namespace quorvent::iso::misc
