// The cost of the event paths that run every frame: a bubbling event through a deep display tree, and the
// enter-frame broadcast to many listening objects.

#include "platform/display/Sprite.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using platform::display::Sprite;
using platform::events::Event;
using platform::events::EventDispatcher;
using platform::events::EventListener;

void BubbleThroughDeepTree(benchmark::State& state) {
    const auto depth = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<Sprite>> chain{std::make_shared<Sprite>()};
    int calls = 0;
    // One counter is shared by all the listeners, giving each call a small effect that the
    // compiler must keep.
    const EventListener count([&calls](Event&) { ++calls; });
    // The root is already in the chain, so a depth of 4 adds three children, each inside the one
    // before.
    for (int level = 1; level < depth; ++level) {
        chain.push_back(std::make_shared<Sprite>());
        chain[level - 1]->addChild(chain.back());
    }
    for (const auto& sprite : chain) {
        sprite->addEventListener("ping", count);
        sprite->addEventListener("ping", count, true);
    }
    // Built once and dispatched again each time, so making the event is not part of the measured
    // cost.
    Event event("ping", true);
    for (auto _ : state) {
        chain.back()->dispatchEvent(event);
    }
    benchmark::DoNotOptimize(calls);
    // One dispatch is one item whatever the depth, so the rate falls as the tree's path grows.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BubbleThroughDeepTree)->Arg(4)->Arg(16);

void BroadcastEnterFrame(benchmark::State& state) {
    // The broadcast is not handed this list; it holds the sprites so that they outlive the loop.
    std::vector<std::shared_ptr<Sprite>> listeners;
    int calls = 0;
    const EventListener count([&calls](Event&) { ++calls; });
    for (int64_t i = 0; i < state.range(0); ++i) {
        listeners.push_back(std::make_shared<Sprite>());
        listeners.back()->addEventListener(Event::ENTER_FRAME, count);
    }
    Event event(Event::ENTER_FRAME);
    for (auto _ : state) {
        EventDispatcher::broadcast(event);
    }
    benchmark::DoNotOptimize(calls);
    // Here an item is one listener reached: 10 broadcasts to 1000 sprites count as 10000, which
    // makes the two sizes comparable per listener.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BroadcastEnterFrame)->Arg(100)->Arg(1000);

} // namespace
