/*
 * Times the basic operation of three containers: a round trip through the object pool, a lookup by
 * class in a small map, and a full walk over a prioritized list. Each benchmark fills its
 * container before the timed loop, so only the operation itself is measured. The pool is static
 * and shared by the whole program, so its benchmark clears it before and after.
 */
#include "quorvent/tools/container/ClassMap.h"
#include "quorvent/tools/container/Pool.h"
#include "quorvent/tools/container/PrioritizedList.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace quorvent::tools::container;

struct Position {
    virtual ~Position() = default;
    double x = 0;
    double y = 0;
};

// The number only makes distinct types, so that each gives a key of its own.
template <int N>
struct Component {};

// Taking and giving back a pooled object: a pop and a push, no allocation.
void poolGetRelease(benchmark::State& state) {
    Pool::clear();
    // Puts one object in beforehand, so that the first get finds one to take.
    Pool::release(nullptr, std::make_shared<Position>());
    for (auto _ : state) {
        auto position = Pool::get<Position>();
        benchmark::DoNotOptimize(position.get());
        Pool::release(nullptr, position);
    }
    Pool::clear();
}
BENCHMARK(poolGetRelease);

// Looking a component up by class in an entity-sized map.
void classMapGet(benchmark::State& state) {
    ClassMap<int> components;
    components.set(classKey<Component<0>>(), 0);
    components.set(classKey<Component<1>>(), 1);
    components.set(classKey<Component<2>>(), 2);
    components.set(classKey<Component<3>>(), 3);
    components.set(classKey<Position>(), 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(components.get(classKey<Position>()));
    }
}
BENCHMARK(classMapGet);

struct System {
    System* previous = nullptr;
    System* next = nullptr;
    std::int32_t priority = 0;
};

// One frame's walk over the systems.
void prioritizedListWalk(benchmark::State& state) {
    std::vector<System> systems(static_cast<std::size_t>(state.range(0)));
    PrioritizedList<System> list;
    for (std::size_t i = 0; i < systems.size(); ++i) {
        // Priorities run from 0 to 90 and repeat: of 20 systems, 3 and 13 both get 30, so the list
        // also has to place equal ones.
        systems[i].priority = static_cast<std::int32_t>(i % 10) * 10;
        list.add(systems[i]);
    }
    for (auto _ : state) {
        auto iterator = list.iterator();
        while (iterator.hasNext()) {
            benchmark::DoNotOptimize(iterator.next());
        }
    }
}
BENCHMARK(prioritizedListWalk)->Arg(20);

} // namespace
