// The display-list renderer's frame over many entities whose drawing order changes every frame (every
// render index moves), against a floor doing the same sort on plain arrays: a stable sort of the indices
// and the children list laid out again. x_floor is the renderer's time over the floor's; it stays flat as
// the entities grow tenfold only when the frame is linear-logarithmic, as the floor is.
#include "platform/display/Sprite.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/render/FlashRenderSystem.h"
#include "quorvent/iso/render/components/Render.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/tools/container/Pool.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using quorvent::standard::components::Display;
using quorvent::tools::container::Pool;

// Render indices of a frame: a rotation of a shuffled order, so that every frame moves every entity.
std::int32_t indexOf(std::int64_t entity, std::int64_t frame, std::int64_t count) {
    return static_cast<std::int32_t>((entity * 7919 + frame * 104729) % count);
}

void BM_RenderOrder(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    auto layer = std::make_shared<platform::display::Sprite>();
    quorvent::iso::render::FlashRenderSystem renderer(layer);
    renderer.setActiveCamera(std::make_shared<quorvent::standard::camera::Camera>());
    quorvent::core::Engine engine;
    engine.addSystem(renderer, 80);
    std::vector<std::shared_ptr<Display>> displays;
    for (std::int64_t index = 0; index < count; ++index) {
        auto display = Pool::get<Display>();
        display->init(nullptr);
        auto entity = std::make_shared<quorvent::core::entity::Entity>("e" + std::to_string(index));
        entity->add(Pool::get<quorvent::iso::render::components::Render>())
            .add(std::make_shared<quorvent::standard::components::Position2d>(0, 0, 0))
            .add(display);
        engine.addEntity(entity);
        displays.push_back(display);
    }
    // The floor: the same orders sorted on plain arrays, and a list of children laid out in that order.
    std::vector<std::int32_t> keys(static_cast<std::size_t>(count));
    std::vector<std::int64_t> order(static_cast<std::size_t>(count));
    std::vector<std::shared_ptr<platform::display::Sprite>> children(static_cast<std::size_t>(count));
    for (auto& child : children) {
        child = std::make_shared<platform::display::Sprite>();
    }
    std::vector<std::shared_ptr<platform::display::Sprite>> laidOut;
    benchsupport::Turns turns;
    std::int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::int64_t index = 0; index < count; ++index) {
            displays[static_cast<std::size_t>(index)]->renderIndex = indexOf(index, frame, count);
            keys[static_cast<std::size_t>(index)] = indexOf(index, frame, count);
        }
        state.SetIterationTime(turns.run([&] { engine.update(1.0 / 60); },
                                         [&] {
                                             std::iota(order.begin(), order.end(), 0);
                                             std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) {
                                                 return keys[static_cast<std::size_t>(a)] <
                                                        keys[static_cast<std::size_t>(b)];
                                             });
                                             laidOut.clear();
                                             for (const auto at : order) {
                                                 laidOut.push_back(children[static_cast<std::size_t>(at)]);
                                             }
                                             benchmark::DoNotOptimize(laidOut.data());
                                         }));
    }
    state.counters["x_floor"] = turns.ratio();
    engine.removeSystem(renderer);
}
BENCHMARK(BM_RenderOrder)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
