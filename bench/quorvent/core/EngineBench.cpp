#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/node/Node.h"
#include "quorvent/core/system/ListIteratingSystem.h"
#include "quorvent/tools/container/Pool.h"
#include "support/AllocationCount.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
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
    Position* position = nullptr;
    Velocity* velocity = nullptr;
    static Description describe() {
        return Description().component(&MoveNode::position, "position").component(&MoveNode::velocity, "velocity");
    }
};

struct DepthNode : Node<DepthNode> {
    Position* position = nullptr;
    Depth* depth = nullptr;
    static Description describe() {
        return Description().component(&DepthNode::position, "position").optional(&DepthNode::depth, "depth");
    }
};

// Entities that have a depth, for the churn of a third component.
struct SortNode : Node<SortNode> {
    Position* position = nullptr;
    Depth* depth = nullptr;
    static Description describe() {
        return Description().component(&SortNode::position, "position").component(&SortNode::depth, "depth");
    }
};

// Inlined: the node function named as a type, inlined into the walk; otherwise called through its
// member pointer, once per node.
template <bool inlined>
class MoveSystemOf : public ListIteratingSystem<MoveNode> {
public:
    MoveSystemOf() : ListIteratingSystem(nodeFunction()) {}

private:
    static auto nodeFunction() {
        if constexpr (inlined) {
            return nodeUpdate<&MoveSystemOf::updateNode>;
        } else {
            return &MoveSystemOf::updateNode;
        }
    }

    void updateNode(MoveNode& node, double time) {
        node.position->x += node.velocity->dx * time;
        node.position->y += node.velocity->dy * time;
    }
};
using MoveSystem = MoveSystemOf<true>;

// Seconds per entity, shown by the reporter in ns.
benchmark::Counter perEntity(std::int64_t entities) {
    return benchmark::Counter(static_cast<double>(entities),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

double perEach(std::uint64_t allocations, double count) {
    return static_cast<double>(allocations) / count;
}

std::shared_ptr<Entity> pooledMover() {
    // A generated name: the engine renames a taken one by trying numbers in turn.
    auto entity = Pool::get<Entity>();
    entity->init();
    entity->add(Pool::get<Position>()).add(Pool::get<Velocity>());
    return entity;
}

// `count` pooled movers into the engine, kept in `entities` too.
void addMovers(Engine& engine, std::vector<std::shared_ptr<Entity>>& entities, std::int64_t count) {
    for (std::int64_t at = 0; at < count; ++at) {
        entities.push_back(pooledMover());
        engine.addEntity(entities.back());
    }
}

void releaseMover(std::shared_ptr<Entity> entity) {
    Pool::release(nullptr, entity->remove<Position>());
    Pool::release(nullptr, entity->remove<Velocity>());
    Pool::release(std::move(entity));
}

// The floor of every benchmark here: the same component structs side by side in one vector.
struct Mover {
    Position position;
    Velocity velocity;
    Depth depth;
    bool hasDepth = false;
};

void moveAll(std::vector<Mover>& movers, double time) {
    for (Mover& mover : movers) {
        mover.position.x += mover.velocity.dx * time;
        mover.position.y += mover.velocity.dy * time;
    }
    benchmark::DoNotOptimize(movers.data());
    benchmark::ClobberMemory();
}

// Entities taken from the pool, filled, added (node lists follow), then removed and given back, each
// half timed on its own. `allocations_per_created` and `allocations_per_destroyed` count the heap
// blocks; `x_floor` is the whole over filling and emptying a reserved vector of the same structs.
void createAndDestroyEntities(benchmark::State& state) {
    const auto count = state.range(0);
    Pool::clear();
    Engine engine;
    engine.getNodeList<MoveNode>();
    engine.getNodeList<DepthNode>();
    std::vector<std::shared_ptr<Entity>> entities;
    entities.reserve(static_cast<std::size_t>(count));
    std::vector<Mover> movers;
    movers.reserve(static_cast<std::size_t>(count));
    double createSeconds = 0;
    double destroySeconds = 0;
    std::uint64_t createAllocations = 0;
    std::uint64_t destroyAllocations = 0;
    benchsupport::Turns turns;
    const auto churn = [&] {
        std::uint64_t before = benchsupport::allocationCount();
        createSeconds += benchsupport::Turns::time([&] { addMovers(engine, entities, count); });
        createAllocations += benchsupport::allocationCount() - before;
        before = benchsupport::allocationCount();
        destroySeconds += benchsupport::Turns::time([&] {
            for (auto& entity : entities) {
                engine.removeEntity(entity);
                releaseMover(std::move(entity));
            }
            entities.clear();
        });
        destroyAllocations += benchsupport::allocationCount() - before;
    };
    const auto floor = [&] {
        for (std::int64_t at = 0; at < count; ++at) {
            movers.emplace_back();
        }
        benchmark::DoNotOptimize(movers.data());
        movers.clear();
        benchmark::ClobberMemory();
    };
    // The first round fills the pools.
    churn();
    createSeconds = destroySeconds = 0;
    createAllocations = destroyAllocations = 0;
    for (auto _ : state) {
        state.SetIterationTime(turns.run(churn, floor));
    }
    const double created = static_cast<double>(state.iterations() * count);
    state.counters["create_ns"] = createSeconds * 1e9 / created;
    state.counters["destroy_ns"] = destroySeconds * 1e9 / created;
    state.counters["allocations_per_created"] = perEach(createAllocations, created);
    state.counters["allocations_per_destroyed"] = perEach(destroyAllocations, created);
    state.counters["x_floor"] = turns.ratio();
    Pool::clear();
}
BENCHMARK(createAndDestroyEntities)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// N entities all given the same name, each renamed to the next free number, against N entities given
// names that are all free: x_distinct stays flat as N grows when naming does not try every number again.
void addSameNamedEntities(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto addAll = [count](bool shared) {
        Engine engine;
        for (std::size_t at = 0; at < count; ++at) {
            engine.addEntity(std::make_shared<Entity>(shared ? std::string("tree") : fmt::format("tree{}", at)));
        }
    };
    benchsupport::Turns turns;
    for (auto _ : state) {
        state.SetIterationTime(turns.run([&] { addAll(true); }, [&] { addAll(false); }));
    }
    state.counters["x_distinct"] = turns.ratio();
}
BENCHMARK(addSameNamedEntities)->Arg(1000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of a list-iterating system over every mover, the entities and components taken from the
// pools; `x_floor` is the frame over the same update of a vector of the same structs, run in turns.
template <bool inlined>
void iterateWith(benchmark::State& state) {
    const auto count = state.range(0);
    Pool::clear();
    Engine engine;
    MoveSystemOf<inlined> system;
    engine.addSystem(system, 1);
    std::vector<std::shared_ptr<Entity>> entities;
    addMovers(engine, entities, count);
    std::vector<Mover> movers(static_cast<std::size_t>(count));
    benchsupport::Turns turns;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = benchsupport::allocationCount();
        state.SetIterationTime(turns.run([&] { engine.update(0.016); }, [&] { moveAll(movers, 0.016); }));
        allocations += benchsupport::allocationCount() - before;
    }
    state.counters["per_entity"] = perEntity(count);
    state.counters["allocations_per_frame"] = perEach(allocations, static_cast<double>(state.iterations()));
    state.counters["x_floor"] = turns.ratio();
    engine.removeAllEntities();
    Pool::clear();
}
void iterateNodeList(benchmark::State& state) {
    iterateWith<true>(state);
}
BENCHMARK(iterateNodeList)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same with the node function called through its member pointer: the price of the call.
void iterateNodeListCalling(benchmark::State& state) {
    iterateWith<false>(state);
}
BENCHMARK(iterateNodeListCalling)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Each frame a tenth of the movers, in turn, gain a pooled depth or give theirs back to the pool, while
// the movers move: nodes of two lists come and go. The floor sets and clears the same flags and values
// in the vector of structs and moves it.
class DepthToggleSystem : public System {
public:
    explicit DepthToggleSystem(std::vector<std::shared_ptr<Entity>>& entities) : m_entities(entities) {}
    void update(double) override {
        const std::size_t share = m_entities.size() / 10;
        for (std::size_t step = 0; step < share; ++step) {
            Entity& entity = *m_entities[m_next];
            m_next = (m_next + 1) % m_entities.size();
            if (entity.has<Depth>()) {
                Pool::release(nullptr, entity.remove<Depth>());
            } else {
                entity.add(Pool::get<Depth>());
            }
        }
    }

private:
    std::vector<std::shared_ptr<Entity>>& m_entities;
    std::size_t m_next = 0;
};

void toggleThirdComponent(benchmark::State& state) {
    const auto count = state.range(0);
    Pool::clear();
    Engine engine;
    MoveSystem mover;
    engine.addSystem(mover, 1);
    engine.getNodeList<DepthNode>();
    engine.getNodeList<SortNode>();
    std::vector<std::shared_ptr<Entity>> entities;
    addMovers(engine, entities, count);
    DepthToggleSystem toggle(entities);
    engine.addSystem(toggle, 2);
    std::vector<Mover> movers(static_cast<std::size_t>(count));
    std::size_t next = 0;
    const auto floor = [&] {
        moveAll(movers, 0.016);
        for (std::size_t step = 0; step < movers.size() / 10; ++step) {
            Mover& toggled = movers[next];
            next = (next + 1) % movers.size();
            toggled.depth = Depth{toggled.hasDepth ? 0.0 : 1.0};
            toggled.hasDepth = !toggled.hasDepth;
        }
        benchmark::DoNotOptimize(movers.data());
    };
    // Eight rounds over every entity, the floor's alike: the pools, the node pools and the lists' arrays
    // reach their steady size. A list closes its holes once three places in four are, and the list of the
    // optional depth gains holes only in the rounds that drop depths: it first closes them in round eight.
    for (int frame = 0; frame < 80; ++frame) {
        engine.update(0.016);
        floor();
    }
    benchsupport::Turns turns;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = benchsupport::allocationCount();
        state.SetIterationTime(turns.run([&] { engine.update(0.016); }, floor));
        allocations += benchsupport::allocationCount() - before;
    }
    state.counters["allocations_per_frame"] = perEach(allocations, static_cast<double>(state.iterations()));
    state.counters["x_floor"] = turns.ratio();
    engine.removeAllEntities();
    Pool::clear();
}
BENCHMARK(toggleThirdComponent)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
    engine.update(0.016);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = benchsupport::allocationCount();
        engine.update(0.016);
        allocations += benchsupport::allocationCount() - before;
    }
    state.counters["per_entity"] = perEntity(count);
    state.counters["allocations_per_frame"] = perEach(allocations, static_cast<double>(state.iterations()));
}
BENCHMARK(removeAndAddComponentWhileRunning)->Arg(1000)->Arg(10000);

} // namespace
