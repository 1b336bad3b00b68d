/*
 * Checks how a system that runs nodes by class behaves across registration, frames and leaving the
 * engine. Components carry a plain function, so each test decides what a node does when the system
 * calls its update, and what ran is written to a shared trace. The usual path is entity to engine,
 * system to engine, node class to system, then engine.update, after which the trace is compared in
 * order. The order matters: a node class registered before the system has joined an engine is not
 * kept.
 */
#include "quorvent/standard/UpdateSystem.h"

#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard {
namespace {

using core::entity::Entity;

// A component whose node runs it every frame.
struct Behaviour {
    std::function<void(double)> run;
};
struct Other {
    std::function<void(double)> run;
};

// The engine matches entities to this node through describe, which ties the component to the
// pointer member. update calls through that pointer without a check, so it relies on the pointer
// being filled before the first frame.
struct BehaviourNode : core::node::Node<BehaviourNode> {
    Behaviour* behaviour = nullptr;
    static Description describe() { return Description().component(&BehaviourNode::behaviour, "behaviour"); }
    void update(double time) { behaviour->run(time); }
};

struct OtherNode : core::node::Node<OtherNode> {
    Other* other = nullptr;
    static Description describe() { return Description().component(&OtherNode::other, "other"); }
    void update(double time) { other->run(time); }
};

constexpr const char* outsideEngine = "For now, we don't support adding NodeType when System is not added to engine.";

class UpdateSystemTest : public ::testing::Test {
protected:
    // The function writes the entity name and the frame time in whole milliseconds, so 0.016 s
    // becomes "a 16". It captures the fixture, whose trace has to exist for as long as the
    // function can run.
    std::shared_ptr<Entity> addBehaviour(const std::string& name) {
        auto entity = std::make_shared<Entity>(name);
        entity->add(std::make_shared<Behaviour>(Behaviour{[this, name](double time) {
            trace.push_back(name + " " + std::to_string(static_cast<int>(time * 1000)));
        }}));
        engine.addEntity(entity);
        return entity;
    }

    core::Engine engine;
    UpdateSystem system;
    std::vector<std::string> trace;
};

TEST_F(UpdateSystemTest, UpdatesEveryNodeOfARegisteredClassWithTheFrameTime) {
    addBehaviour("a");
    addBehaviour("b");
    engine.addSystem(system, 0);
    system.addNodeType<BehaviourNode>();
    engine.update(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"a 16", "b 16"}));
}

TEST_F(UpdateSystemTest, RegisteringTwiceKeepsOneRegistrationAndLogsNothing) {
    addBehaviour("a");
    engine.addSystem(system, 0);
    testsupport::RecordingLog log;
    system.addNodeType<BehaviourNode>();
    system.addNodeType<BehaviourNode>();
    engine.update(0.001);
    EXPECT_EQ(trace, (std::vector<std::string>{"a 1"}));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(UpdateSystemTest, RegisteringOutsideAnEngineLogsEachTimeAndKeepsNothing) {
    addBehaviour("a");
    testsupport::RecordingLog log;
    system.addNodeType<BehaviourNode>();
    system.addNodeType<BehaviourNode>();
    EXPECT_EQ(log.count("error", outsideEngine), 2u);
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].flag1, "engine");
    EXPECT_EQ(log.entries()[0].flag2, "system");

    // Joining an engine later does not revive the two refused registrations, so the frame runs
    // nothing.
    engine.addSystem(system, 0);
    engine.update(0.001);
    EXPECT_TRUE(trace.empty());
}

TEST_F(UpdateSystemTest, LeavingTheEngineForgetsEveryRegistration) {
    addBehaviour("a");
    engine.addSystem(system, 0);
    system.addNodeType<BehaviourNode>();
    engine.removeSystem(system);
    engine.addSystem(system, 0);
    engine.update(0.001);
    EXPECT_TRUE(trace.empty());

    system.addNodeType<BehaviourNode>();
    engine.update(0.002);
    EXPECT_EQ(trace, (std::vector<std::string>{"a 2"}));
}

TEST_F(UpdateSystemTest, RemoveNodeTypeStopsItsUpdatesAndTheEngineKeepsTheList) {
    addBehaviour("a");
    engine.addSystem(system, 0);
    system.addNodeType<BehaviourNode>();
    system.removeNodeType<BehaviourNode>();
    engine.update(0.001);
    EXPECT_TRUE(trace.empty());
    // Only the system lets go of the class; the node list in the engine still holds the node of
    // "a".
    EXPECT_NE(engine.getNodeList<BehaviourNode>().head(), nullptr);
}

TEST_F(UpdateSystemTest, ANodeLeavingItsListDuringItsOwnUpdateDoesNotStopTheWalk) {
    auto a = addBehaviour("a");
    addBehaviour("b");
    // Removes the entity whose node is being updated, so the walk must still find its way to "b".
    // The local pointer keeps the entity, and with it this running function, alive during the
    // removal.
    a->get<Behaviour>()->run = [&](double) {
        trace.push_back("a leaves");
        engine.removeEntity(a);
    };
    engine.addSystem(system, 0);
    system.addNodeType<BehaviourNode>();
    engine.update(0.001);
    EXPECT_EQ(trace, (std::vector<std::string>{"a leaves", "b 1"}));
}

TEST_F(UpdateSystemTest, RegistrationsMayChangeWhileUpdating) {
    addBehaviour("a");
    auto other = std::make_shared<Entity>("o");
    other->add(std::make_shared<Other>(Other{[&](double) {
        trace.push_back("o");
        system.removeNodeType<OtherNode>();
        // BehaviourNode is not registered at this point, so this also covers removing a class the
        // system does not hold.
        system.removeNodeType<BehaviourNode>();
    }}));
    engine.addEntity(other);
    engine.addSystem(system, 0);
    system.addNodeType<OtherNode>();
    engine.update(0.001);
    EXPECT_EQ(trace, (std::vector<std::string>{"o"}));

    trace.clear();
    system.addNodeType<BehaviourNode>();
    other->get<Other>()->run = [&](double) {
        trace.push_back("o");
        // The system leaves the engine in the middle of its own update. BehaviourNode was
        // registered first, so "a 1" is already in the trace. The second frame, after rejoining,
        // adds nothing because leaving dropped both registrations.
        engine.removeSystem(system);
    };
    system.addNodeType<OtherNode>();
    engine.update(0.001);
    engine.addSystem(system, 0);
    engine.update(0.001);
    EXPECT_EQ(trace, (std::vector<std::string>{"a 1", "o"}));
}

} // namespace
} // namespace quorvent::standard
