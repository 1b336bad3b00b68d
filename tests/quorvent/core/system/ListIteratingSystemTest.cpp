/*
 * Checks how a system that walks a node list follows an engine: which nodes it reports on joining
 * and leaving, and what an update calls. The test systems write a line to a shared trace for each
 * callback, so the tests compare the order of calls and not only their effect. Entities get both
 * components before they enter the engine, and taking Velocity away makes their node leave the
 * list. Tests that care only about later events clear the trace after the system has joined.
 */
#include "quorvent/core/system/ListIteratingSystem.h"

#include "quorvent/core/Engine.h"
#include "support/EcsFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::core::system {
namespace {

using entity::Entity;
using testsupport::ecs::MoveNode;
using testsupport::ecs::Position;
using testsupport::ecs::Velocity;

class MoveSystem : public ListIteratingSystem<MoveNode> {
public:
    // The base is initialized before m_trace, so it may only store these member pointers here. The
    // callbacks use m_trace and can run only once construction is over.
    explicit MoveSystem(std::vector<std::string>& trace)
        : ListIteratingSystem(&MoveSystem::updateNode, &MoveSystem::nodeAdded, &MoveSystem::nodeRemoved),
          m_trace(trace) {}

    // Runs after the update has been traced, so whatever it causes, such as a removal, appears
    // behind that node's update line.
    std::function<void(MoveNode&)> onUpdate;

private:
    void updateNode(MoveNode& node, double time) {
        node.position->x += node.velocity->dx * time;
        m_trace.push_back("update " + node.entity->name());
        if (onUpdate) {
            onUpdate(node);
        }
    }
    void nodeAdded(MoveNode& node) { m_trace.push_back("added " + node.entity->name()); }
    void nodeRemoved(MoveNode& node) { m_trace.push_back("removed " + node.entity->name()); }

    std::vector<std::string>& m_trace;
};

// Only watches nodes come and go.
class WatchSystem : public ListIteratingSystem<MoveNode> {
public:
    // The null stands where the update function goes, and the removed function is left out, so
    // only arrivals reach the trace.
    explicit WatchSystem(std::vector<std::string>& trace)
        : ListIteratingSystem(nullptr, &WatchSystem::nodeAdded), m_trace(trace) {}

private:
    void nodeAdded(MoveNode& node) { m_trace.push_back("seen " + node.entity->name()); }

    std::vector<std::string>& m_trace;
};

// The same walk with the node function inlined into it.
class InlinedMoveSystem : public ListIteratingSystem<MoveNode> {
public:
    // The update function is a template argument here, fixed at compile time, while the other two
    // are still passed as member pointers.
    explicit InlinedMoveSystem(std::vector<std::string>& trace)
        : ListIteratingSystem(nodeUpdate<&InlinedMoveSystem::updateNode>, &InlinedMoveSystem::nodeAdded,
                              &InlinedMoveSystem::nodeRemoved),
          m_trace(trace) {}

private:
    void updateNode(MoveNode& node, double time) {
        node.position->x += node.velocity->dx * time;
        m_trace.push_back("update " + node.entity->name());
        // Takes the node out of the list during its own update, as a test does for MoveSystem
        // through onUpdate.
        if (node.entity->name() == "b") {
            node.entity->remove<Velocity>();
        }
    }
    void nodeAdded(MoveNode& node) { m_trace.push_back("added " + node.entity->name()); }
    void nodeRemoved(MoveNode& node) { m_trace.push_back("removed " + node.entity->name()); }

    std::vector<std::string>& m_trace;
};

class ListIteratingSystemTest : public ::testing::Test {
protected:
    // The components are added first, so the entity already has both when the engine receives it.
    // With the default dx, x grows by the time passed.
    std::shared_ptr<Entity> addMover(const std::string& name, double dx = 1) {
        auto entity = std::make_shared<Entity>(name);
        auto velocity = std::make_shared<Velocity>();
        velocity->dx = dx;
        entity->add(std::make_shared<Position>()).add(velocity);
        engine.addEntity(entity);
        return entity;
    }

    Engine engine;
    std::vector<std::string> trace;
    // Declared after trace, because it binds a reference to it on construction.
    MoveSystem system{trace};
};

TEST_F(ListIteratingSystemTest, JoiningSeesTheNodesAlreadyThereInListOrder) {
    addMover("a");
    addMover("b");
    addMover("c");
    engine.addSystem(system, 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"added a", "added b", "added c"}));
}

TEST_F(ListIteratingSystemTest, UpdateCallsTheNodeFunctionForEveryNodeWithTheTime) {
    auto a = addMover("a", 2);
    addMover("b", 4);
    engine.addSystem(system, 1);
    trace.clear();
    engine.update(0.5);
    EXPECT_EQ(trace, (std::vector<std::string>{"update a", "update b"}));
    // x starts at 0 and moves by dx * time, 2 * 0.5 = 1.
    EXPECT_EQ(a->get<Position>()->x, 1);
}

TEST_F(ListIteratingSystemTest, ANodeLeavingInItsOwnUpdateDoesNotEndTheWalk) {
    addMover("a");
    addMover("b");
    addMover("c");
    engine.addSystem(system, 1);
    system.onUpdate = [](MoveNode& node) {
        if (node.entity->name() == "b") {
            // Without Velocity the entity no longer fits the node, so "removed b" is traced inside
            // the update of b, and c must still get its turn.
            node.entity->remove<Velocity>();
        }
    };
    trace.clear();
    engine.update(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"update a", "update b", "removed b", "update c"}));
}

TEST_F(ListIteratingSystemTest, WhileInTheEngineNodesAreSeenComingAndGoing) {
    auto a = addMover("a");
    engine.addSystem(system, 1);
    auto b = addMover("b");
    engine.removeEntity(a);
    EXPECT_EQ(trace, (std::vector<std::string>{"added a", "added b", "removed a"}));

    trace.clear();
    // Leaving the engine reports the nodes still in the list, here only b, since a has already
    // gone.
    engine.removeSystem(system);
    EXPECT_EQ(trace, std::vector<std::string>{"removed b"});

    trace.clear();
    addMover("c");
    engine.removeEntity(b);
    engine.update(0.1);
    // Calls the system directly, past the engine. c is in the engine by now, yet nothing is
    // traced, so the system has let go of the nodes and is not merely left out of the engine's
    // update.
    system.update(0.1);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ListIteratingSystemTest, AnInlinedNodeFunctionWalksTheSameWay) {
    InlinedMoveSystem inlined(trace);
    auto a = addMover("a", 2);
    addMover("b");
    engine.addSystem(inlined, 1);
    addMover("c");
    engine.update(0.5);
    engine.removeSystem(inlined);
    // The fixture's own system is not in the engine, so these lines all come from inlined. b left
    // during the update, which leaves a and c to be reported when the system is removed.
    EXPECT_EQ(trace, (std::vector<std::string>{"added a", "added b", "added c", "update a", "update b", "removed b",
                                               "update c", "removed a", "removed c"}));
    EXPECT_EQ(a->get<Position>()->x, 1);
}

TEST_F(ListIteratingSystemTest, WithoutANodeUpdateFunctionUpdateDoesNothing) {
    WatchSystem watcher(trace);
    addMover("a");
    engine.addSystem(watcher, 1);
    addMover("b");
    engine.update(0.1);
    engine.removeSystem(watcher);
    // Neither the update nor the removal of the system adds a line.
    EXPECT_EQ(trace, (std::vector<std::string>{"seen a", "seen b"}));
}

TEST_F(ListIteratingSystemTest, AddedAndRemovedAgainItSeesEachNodeEnterAndLeaveOnce) {
    addMover("a");
    for (int round = 0; round < 2; ++round) {
        engine.addSystem(system, 1);
        engine.removeSystem(system);
    }
    // The second round must repeat the first exactly: a listener left over from it would trace a
    // twice.
    EXPECT_EQ(trace, (std::vector<std::string>{"added a", "removed a", "added a", "removed a"}));
}

} // namespace
} // namespace quorvent::core::system
