/*
 * Runs an entity through the engine and checks which model frame ends up on its display. The
 * animation supplies the frame number, an optional position supplies the direction, and the system
 * combines both into one image on each `engine.update`. The expected images are model frames
 * counted by hand, at 10 frames per second.
 */
#include "quorvent/iso/animation/AnimationSystem.h"

#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/tools/container/Pool.h"
#include "support/FrameModels.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvent::iso::animation {
namespace {

using components::Animated;
using standard::components::Display;
using standard::components::Position2d;
using testsupport::frames::frameModel;
using tools::container::Pool;

// An entity showing a model of "Idle" (2 frames, 4 directions) and "Wave" (3 frames, 1 direction).
class AnimationSystemFixture : public testing::Test {
protected:
    AnimationSystemFixture() {
        display->init(nullptr);
        animated->init(model, model->buildAnimation(10));
        entity->add(display).add(animated);
        engine.addSystem(system, 50);
    }

    std::shared_ptr<Animated::Model> model = frameModel({{"Idle", 2, 4}, {"Wave", 3, 1}});
    std::shared_ptr<Display> display = std::make_shared<Display>();
    std::shared_ptr<Animated> animated = Pool::get<Animated>();
    std::shared_ptr<core::entity::Entity> entity = std::make_shared<core::entity::Entity>("hero");
    core::Engine engine;
    AnimationSystem system;
};

TEST_F(AnimationSystemFixture, WithoutAPositionShowsDirectionZero) {
    engine.addEntity(entity);
    // 0.15 s at 10 frames per second gives position 1.5, so frame 1 of direction 0, which is model
    // frame 1.
    engine.update(0.15);
    EXPECT_EQ(display->getImage(), model->getData(1));
}

TEST_F(AnimationSystemFixture, ATurnShowsAtOnceEvenWhenPaused) {
    const auto position = std::make_shared<Position2d>(0, 0, 90);
    entity->add(position);
    engine.addEntity(entity);
    // Held on frame 0, the index moves with the direction alone: 90 degrees is direction 1 of 4,
    // so 1 * 2 + 0 = 2, and 180 degrees gives 2 * 2 + 0 = 4.
    animated->animation->set_paused(true);
    engine.update(0.15);
    EXPECT_EQ(display->getImage(), model->getData(2));
    position->set_angle(180);
    engine.update(0.15);
    EXPECT_EQ(display->getImage(), model->getData(4));
}

TEST_F(AnimationSystemFixture, AListenerMayReleaseTheComponentWhenTheAnimationEnds) {
    engine.addEntity(entity);
    animated->animation->play("Wave", false);
    engine.update(0.1);
    const auto shown = display->getImage();
    ASSERT_EQ(shown, model->getData(9));
    // The listener runs inside the system's update, so the component loses its animation before
    // that update is over. The display must then keep the last image, frame 8 + 1 = 9.
    animated->animation->animEnded.add([this] { Pool::release(std::static_pointer_cast<Animated>(animated)); });
    engine.update(1);
    EXPECT_EQ(animated->animation, nullptr);
    EXPECT_EQ(display->getImage(), shown);
}

} // namespace
} // namespace quorvent::iso::animation
