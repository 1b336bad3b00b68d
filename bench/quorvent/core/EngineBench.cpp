#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/node/Node.h"
#include "quorvent/core/system/ListIteratingSystem.h"
#include "quorvent/tools/container/Pool.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using quorvent::core::Engine;
using quorvent::core::entity::Entity;
using quorvent::core::node::Node;
using quorvent::core::system::ListIteratingSystem;
using quorvent::core::system::System;
using quorvent::tools::container::Pool;

struct Position {
    double x = 0;
    double y = 0;
};
struct Velocity {
    double dx = 1;
    double dy = 1;
};
struct Depth {
    double value = 0;
};

struct MoveNode : Node<MoveNode> {
    std::shared_ptr<Position> position;
    std::shared_ptr<Velocity> velocity;
    static Description describe() {
        return Description().component(&MoveNode::position, "position").component(&MoveNode::velocity, "velocity");
    }
};

struct DepthNode : Node<DepthNode> {
    std::shared_ptr<Position> position;
    std::shared_ptr<Depth> depth;
    static Description describe() {
        return Description().component(&DepthNode::position, "position").optional(&DepthNode::depth, "depth");
    }
};

class MoveSystem : public ListIteratingSystem<MoveNode> {
public:
    MoveSystem() : ListIteratingSystem(&MoveSystem::updateNode) {}

private:
    void updateNode(MoveNode& node, double time) {
        node.position->x += node.velocity->dx * time;
        node.position->y += node.velocity->dy * time;
    }
};

// Seconds per entity, shown by the reporter in ns.
benchmark::Counter perEntity(std::int64_t entities) {
    return benchmark::Counter(static_cast<double>(entities),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::shared_ptr<Entity> pooledMover() {
    // A generated name: the engine renames a taken one by trying numbers in turn.
    auto entity = Pool::get<Entity>();
    entity->init();
    entity->add(Pool::get<Position>()).add(Pool::get<Velocity>());
    return entity;
}

// Entities taken from the pool, filled, added (node lists follow), removed and given back.
void createAndDestroyEntities(benchmark::State& state) {
    const auto count = state.range(0);
    Pool::clear();
    Engine engine;
    engine.getNodeList<MoveNode>();
    engine.getNodeList<DepthNode>();
    std::vector<std::shared_ptr<Entity>> entities;
    entities.reserve(static_cast<std::size_t>(count));
    for (auto _ : state) {
        for (std::int64_t at = 0; at < count; ++at) {
            entities.push_back(pooledMover());
            engine.addEntity(entities.back());
        }
        for (auto& entity : entities) {
            engine.removeEntity(entity);
            Pool::release(nullptr, entity->remove<Position>());
            Pool::release(nullptr, entity->remove<Velocity>());
            Pool::release(entity);
        }
        entities.clear();
    }
    state.counters["per_entity"] = perEntity(count);
    Pool::clear();
}
BENCHMARK(createAndDestroyEntities)->Arg(1000)->Arg(10000);

// N entities all given the same name, each renamed to the next free number, next to N entities given
// names that are all free: x_distinct stays flat as N grows when naming does not try every number again.
void addSameNamedEntities(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::chrono::steady_clock::duration same{};
    std::chrono::steady_clock::duration distinct{};
    for (auto _ : state) {
        for (const bool shared : {true, false}) {
            Engine engine;
            std::vector<std::shared_ptr<Entity>> entities;
            for (std::size_t at = 0; at < count; ++at) {
                entities.push_back(std::make_shared<Entity>(shared ? std::string("tree") : fmt::format("tree{}", at)));
            }
            const auto start = std::chrono::steady_clock::now();
            for (auto& entity : entities) {
                engine.addEntity(entity);
            }
            (shared ? same : distinct) += std::chrono::steady_clock::now() - start;
        }
    }
    state.counters["x_distinct"] =
        std::chrono::duration<double>(same).count() / std::chrono::duration<double>(distinct).count();
}
BENCHMARK(addSameNamedEntities)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

// One frame of a list-iterating system over every mover.
void iterateNodeList(benchmark::State& state) {
    const auto count = state.range(0);
    Engine engine;
    MoveSystem system;
    engine.addSystem(system, 1);
    for (std::int64_t at = 0; at < count; ++at) {
        auto entity = std::make_shared<Entity>();
        entity->add(std::make_shared<Position>()).add(std::make_shared<Velocity>());
        engine.addEntity(entity);
    }
    for (auto _ : state) {
        engine.update(0.016);
    }
    state.counters["per_entity"] = perEntity(count);
}
BENCHMARK(iterateNodeList)->Arg(10000)->Arg(100000);

// A system that takes a component off every mover and puts it back, inside a frame: the nodes leave
// and come back, the removed ones cached until the frame completes.
class ToggleSystem : public System {
public:
    explicit ToggleSystem(std::vector<std::shared_ptr<Entity>>& entities) : m_entities(entities) {}
    void update(double) override {
        for (auto& entity : m_entities) {
            auto velocity = entity->remove<Velocity>();
            entity->add(velocity);
        }
    }

private:
    std::vector<std::shared_ptr<Entity>>& m_entities;
};

void removeAndAddComponentWhileRunning(benchmark::State& state) {
    const auto count = state.range(0);
    Engine engine;
    MoveSystem mover;
    engine.addSystem(mover, 1);
    engine.getNodeList<DepthNode>();
    std::vector<std::shared_ptr<Entity>> entities;
    for (std::int64_t at = 0; at < count; ++at) {
        entities.push_back(std::make_shared<Entity>());
        entities.back()->add(std::make_shared<Position>()).add(std::make_shared<Velocity>());
        engine.addEntity(entities.back());
    }
    ToggleSystem toggle(entities);
    engine.addSystem(toggle, 2);
    for (auto _ : state) {
        engine.update(0.016);
    }
    state.counters["per_entity"] = perEntity(count);
}
BENCHMARK(removeAndAddComponentWhileRunning)->Arg(1000)->Arg(10000);

} // namespace
