// One frame of the animation system over 1,000 animated entities facing all ways, and how many
// allocations a frame makes (none expected).

#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/animation/AnimationSystem.h"
#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/tools/container/Pool.h"
#include "support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using quorvent::iso::animation::components::Animated;
using quorvent::standard::components::Display;
using quorvent::standard::components::Position2d;
using quorvent::tools::container::Pool;

// Builds a thousand entities, each with a display, an animation and a position, then times engine
// updates with the animation system as the only system added. The allocation counter is read on
// either side of the timed loop, so the difference leaves out the set-up.
constexpr int entityCount = 1000;

void animateEntities(benchmark::State& state) {
    auto model = std::make_shared<Animated::Model>();
    model->addAnim("Idle", 12, 8);
    model->addAnim("Walk", 8, 8);
    quorvent::core::Engine engine;
    quorvent::iso::animation::AnimationSystem system;
    engine.addSystem(system, 50);
    for (int i = 0; i < entityCount; ++i) {
        auto display = Pool::get<Display>();
        display->init(nullptr);
        auto animated = Pool::get<Animated>();
        // One model is shared by all the entities, while buildAnimation() is called once for each.
        animated->init(model, model->buildAnimation(15));
        if (i % 2 == 0) {
            animated->animation->play("Walk", true);
        }
        auto entity = std::make_shared<quorvent::core::entity::Entity>("e" + std::to_string(i));
        entity->add(display).add(animated).add(std::make_shared<Position2d>(0, 0, i * 7.3));
        engine.addEntity(entity);
    }
    // One frame runs before the count is taken, so that allocations made only by the first update
    // do not show up as a cost per frame.
    engine.update(1.0 / 60);
    const std::uint64_t before = benchsupport::allocationCount();
    for (auto _ : state) {
        engine.update(1.0 / 60);
    }
    const auto allocations = static_cast<double>(benchsupport::allocationCount() - before);
    state.counters["allocations_per_frame"] = allocations / static_cast<double>(state.iterations());
    // Rate and invert together give seconds per entity instead of entities per second: frames of
    // 60 microseconds come out as 60 nanoseconds.
    state.counters["per_entity"] = benchmark::Counter(static_cast<double>(state.iterations()) * entityCount,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(animateEntities);

} // namespace
