/*
 * Feeds a DebugCollector with chosen frame times and checks what its frame rate, memory and engine
 * meters have sampled. Time passed to update adds up until a second is full, and then the meters
 * take a sample that the text dump and the counts are read from. The engine meter can also follow
 * component classes, signalling when it starts or stops counting one.
 */
#include "quorvent/standard/debug/utils/DebugCollector.h"

#include "platform/system/System.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "support/EcsFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::debug::utils {
namespace {

using tools::container::classKey;
namespace ecs = testsupport::ecs;

class DebugCollectorTest : public testing::Test {
protected:
    // 47185920 bytes are 45 times 1048576, hence the 45 and "45Mb" expected below.
    void SetUp() override { platform::system::System::setMemoryOverride(47185920); }
    void TearDown() override { platform::system::System::setMemoryOverride(std::nullopt); }

    std::shared_ptr<core::entity::Entity> addEntity(const std::string& name, bool withPosition, bool withVelocity) {
        auto entity = std::make_shared<core::entity::Entity>(name);
        if (withPosition) {
            entity->add(std::make_shared<ecs::Position>());
        }
        if (withVelocity) {
            entity->add(std::make_shared<ecs::Velocity>());
        }
        engine.addEntity(entity);
        return entity;
    }

    // Declared before the collector, which is built with a reference to it; the 180 is the number
    // of samples kept.
    core::Engine engine;
    DebugCollector collector{engine, 180};
};

TEST_F(DebugCollectorTest, MetersSampleOncePerSecondAndCarryTheExcess) {
    addEntity("a", true, false);
    // Half a second is too short for a sample, so the memory list is empty and the engine line
    // says that it has no data.
    collector.update(0.5);
    EXPECT_TRUE(collector.memory.stats.getSamples().empty());
    EXPECT_TRUE(collector.toString().ends_with("\nengine => no data available yet"));
    collector.update(0.25);
    // Halves and quarters are exact in binary, so 0.5 + 0.25 + 0.25 is precisely 1 and this frame
    // takes the sample. The frame rate is 3, the frames counted in that second.
    collector.update(0.25);
    EXPECT_EQ(collector.fps.current(), 3);
    EXPECT_EQ(collector.memory.current, 45);
    EXPECT_EQ(collector.engine.currentEntityNumber, 1);

    // A frame of 2.5 seconds gives one sample and leaves 1.5, so the next frame gives another.
    addEntity("b", true, true);
    collector.update(2.5);
    EXPECT_EQ(collector.memory.stats.getSamples().size(), 2u);
    // The 1.5 seconds left over plus 0.01 make 1.51, enough for a third sample even though this
    // frame is very short.
    collector.update(0.01);
    EXPECT_EQ(collector.memory.stats.getSamples().size(), 3u);
    EXPECT_EQ(collector.engine.entityStats.getSamples().size(), 3u);
    EXPECT_EQ(collector.engine.currentEntityNumber, 2);
    EXPECT_EQ(collector.memory.toString(), "current : 45Mb | " + collector.memory.stats.toString());

    const std::string dump = collector.toString();
    // A single frame was counted since the sample before, so the current rate is 1.
    EXPECT_TRUE(dump.starts_with("fps => current : 1 | "));
    EXPECT_NE(dump.find("\nmemory => current : 45Mb | "), std::string::npos);
    EXPECT_NE(dump.find("\nengine => current entity nb : 2 | "), std::string::npos);

    collector.clear();
    EXPECT_EQ(collector.memory.current, 0);
    EXPECT_TRUE(collector.engine.entityStats.getSamples().empty());
    EXPECT_EQ(collector.fps.current(), 0);
}

TEST_F(DebugCollectorTest, TheOldestSampleGoesAfterTheQuantity) {
    // Four seconds give four samples, one more than the capacity of 3, and the list must stay at
    // 3.
    DebugCollector small(engine, 3);
    for (int second = 0; second < 4; ++second) {
        small.update(1);
    }
    EXPECT_EQ(small.memory.stats.getSamples().size(), 3u);
}

TEST_F(DebugCollectorTest, FollowedComponentClassesAreCountedAndSignalled) {
    std::vector<std::string> signals;
    auto& usage = collector.engine;
    usage.componentFollowed.add(
        [&](const auto& type, tools::math::StatSample* const&) { signals.push_back("follow " + type.name()); });
    usage.componentUnfollowed.add(
        [&](const auto& type, tools::math::StatSample* const&) { signals.push_back("unfollow " + type.name()); });
    // Two entities have a Position and one of them a Velocity as well, which gives the counts 2
    // and 1 below.
    addEntity("a", true, false);
    addEntity("b", true, true);

    // Following a class again is silent. Following all then adds just Position, because Velocity
    // is already followed, and the repeated call finds nothing new.
    usage.followComponentUsage(classKey<ecs::Velocity>());
    usage.followComponentUsage(classKey<ecs::Velocity>());
    usage.followAllComponents();
    usage.followAllComponents();
    EXPECT_EQ(signals,
              (std::vector<std::string>{"follow testsupport.ecs.Velocity", "follow testsupport.ecs.Position"}));

    // The counts are filled when a sample is taken, so a full second has to pass before they can
    // be read.
    collector.update(1);
    EXPECT_EQ(*usage.currentComponentNumber.get(classKey<ecs::Position>()), 2);
    EXPECT_EQ(*usage.currentComponentNumber.get(classKey<ecs::Velocity>()), 1);
    const std::string text = usage.toString();
    EXPECT_TRUE(text.starts_with("current entity nb : 2 | "));
    EXPECT_NE(text.find("\ncurrent testsupport.ecs.Position nb : 2 | "), std::string::npos);
    EXPECT_NE(text.find("\ncurrent testsupport.ecs.Velocity nb : 1 | "), std::string::npos);

    signals.clear();
    // Depth was not followed, so dropping it sends nothing. The first call for all classes sends
    // two signals and the second none, which makes 2.
    usage.unfollowComponentUsage(classKey<ecs::Depth>());
    usage.unfollowAllComponents();
    usage.unfollowAllComponents();
    EXPECT_EQ(signals.size(), 2u);
    EXPECT_EQ(usage.componentsStats.size(), 0u);
}

} // namespace
} // namespace quorvent::standard::debug::utils
