// The hit search that the pointer runs at least once a frame: a stage of layers holding many sprites, each
// with a bitmap and a drawn shape, with the point over the bottom-most one so the search visits them all.

#include "platform/MainLoop.h"
#include "platform/app/PointerTarget.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using platform::display::Sprite;

void FindTargetAmongManySprites(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    platform::MainLoop loop;
    platform::display::Stage stage(loop);
    const auto bitmap = platform::display::BitmapData::create(32, 32, true, 0xff00ff00);
    for (int layerIndex = 0; layerIndex < 4; ++layerIndex) {
        auto layer = std::make_shared<Sprite>();
        for (int i = 0; i < count / 4; ++i) {
            auto sprite = std::make_shared<Sprite>();
            sprite->setX(100 + (i % 20) * 40);
            sprite->setY(100 + (i / 20) * 40);
            sprite->addChild(std::make_shared<platform::display::Bitmap>(bitmap));
            sprite->graphics().beginFill(0x808080);
            sprite->graphics().drawCircle(16, 16, 12);
            layer->addChild(sprite);
        }
        stage.addChild(layer);
    }
    auto ground = std::make_shared<Sprite>();
    ground->graphics().beginFill(0);
    ground->graphics().drawRect(0, 0, 50, 50);
    stage.addChildAt(ground, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::app::PointerTarget::find(stage, {20, 20}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FindTargetAmongManySprites)->Arg(100)->Arg(1000);

} // namespace
