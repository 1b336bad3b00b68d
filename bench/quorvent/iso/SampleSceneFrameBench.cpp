// Whole frames of the sample world's first scene as the game runs them: every system of its "game" state
// updating once, the avatar walking to and fro across the scene, then the stage drawn into an 800 x 600
// picture as the headless runner draws it. The floor, run in turns with the frame: the images the frame
// shows, composited once by pixman into an 800 x 600 target.
#include "platform/app/StageCanvas.h"
#include "platform/app/StageRunner.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/iso/render/nodes/FlashRenderNode.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/input/InputSystem.h"
#include "quorvent/standard/input/utils/PointerData.h"
#include "quorvent/standard/input/utils/ScenePointer.h"
#include "quorvent/standard/interaction/InteractionSystem.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/tools/math/Point.h"
#include "quorvent/tools/time/tick/FrameTickProvider.h"
#include "support/AllocationCount.h"
#include "support/PixmanFloor.h"
#include "support/SampleWorld.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchsupport::PixmanFloor;
using quorvent::standard::layer::DefaultLayer;

constexpr int width = testsupport::SampleWorld::width;
constexpr int height = testsupport::SampleWorld::height;
constexpr std::uint32_t avatarBody = 0xFFE03030; // content/make_content.py

// The sample world's engine with the systems of the game state it leaves out (layers, input,
// interaction), its scene layer and loading layer shown on the stage.
class RunningScene {
public:
    RunningScene() {
        stage.setSize(width, height);
        // Made again around the world's containers, as an application that brings its own does.
        layers.remove(DefaultLayer::sceneLayer);
        layers.createSceneLayer(std::string(DefaultLayer::sceneLayer), 0, {.container = world.layer});
        layers.remove(DefaultLayer::loadingLayer);
        layers.create(std::string(DefaultLayer::loadingLayer), 20, {.container = world.loadingLayer});
        input.camera = world.camera;
        world.engine.addSystem(layers, 20);
        world.engine.addSystem(input, 0);
        world.engine.addSystem(interaction, 70);
    }
    ~RunningScene() {
        world.engine.removeSystem(interaction);
        world.engine.removeSystem(input);
        world.engine.removeSystem(layers);
    }
    RunningScene(const RunningScene&) = delete;
    RunningScene& operator=(const RunningScene&) = delete;

    platform::display::Stage stage;
    testsupport::SampleWorld world{QUORVENT_CONTENT};
    quorvent::standard::layer::DisplayLayerSystem layers{&world.engine};
    std::shared_ptr<quorvent::standard::input::utils::ScenePointer> pointer =
        std::make_shared<quorvent::standard::input::utils::ScenePointer>(
            std::make_shared<quorvent::standard::input::utils::PointerData>());
    quorvent::standard::input::InputSystem input{pointer, nullptr, world.layer};
    quorvent::standard::interaction::InteractionSystem interaction{pointer};
};

// The set-up: the engine in its game state with the first scene entered; null when the scene does not load.
std::unique_ptr<RunningScene> enterFirstScene() {
    auto scene = std::make_unique<RunningScene>();
    return scene->world.enter("SecurityGate") ? std::move(scene) : nullptr;
}

// Headless frames as the game runs them: the runner hands over input, runs the loop, whose frame clock
// updates the engine, and draws the stage. The clock is virtual and moves a sixtieth of a second a frame,
// so the runner never waits. The avatar is sent across the scene again whenever it arrives: between the
// graph's back left node and its front right one, three segments apart.
class SceneFrames {
public:
    explicit SceneFrames(RunningScene& scene)
        : m_path(*scene.world.avatar->get<quorvent::iso::motion::components::Path>()),
          m_ticks(scene.world.loop),
          m_runner(scene.stage, scene.world.loop) {
        m_ticks.add({&scene.world.engine, &quorvent::core::Engine::update});
        m_ticks.start();
    }

    void frame() {
        if (m_path.isFinished()) {
            ++m_walks;
            m_towardFront = !m_towardFront;
            m_path.setNewTarget(m_towardFront ? 650 : 150, m_towardFront ? 450 : 300, false);
        }
        m_clock->advance(1000 * testsupport::SampleWorld::frameSeconds);
        m_runner.run(1);
    }

    // The walks started so far.
    [[nodiscard]] int walks() const { return m_walks; }

private:
    quorvent::iso::motion::components::Path& m_path;
    testsupport::ScopedVirtualClock m_clock;
    quorvent::tools::time::tick::FrameTickProvider m_ticks;
    platform::app::StageRunner m_runner;
    bool m_towardFront = false;
    int m_walks = 0;
};

int pixelsOf(const platform::display::BitmapData& picture, std::uint32_t argb) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            count += picture.getPixel32(x, y) == argb ? 1 : 0;
        }
    }
    return count;
}

// The images the renderer shows now, in drawing order, with their places in the picture.
std::vector<PixmanFloor::Shown> shownImages(const RunningScene& scene) {
    std::vector<PixmanFloor::Shown> images;
    for (auto* node = scene.world.renderer.nodeList()->head(); node != nullptr; node = node->next) {
        const auto& bitmap = node->m_imageBitmap;
        if (node->displayObject->visible() && bitmap != nullptr && bitmap->bitmapData() != nullptr) {
            const auto topLeft = bitmap->localToGlobal({0, 0});
            images.push_back({bitmap->bitmapData(), topLeft.x, topLeft.y});
        }
    }
    return images;
}

void BM_SampleSceneFrame(benchmark::State& state) {
    testsupport::TempHome home;
    const auto scene = enterFirstScene();
    if (scene == nullptr) {
        state.SkipWithError("the sample scene did not load");
        return;
    }
    SceneFrames frames(*scene);
    // Two round trips, so that every frame of the walk is composed once as in a running game, then a walk
    // under way: the picture must show the avatar, and the avatar must move.
    const auto& feet = *scene->world.avatar->get<quorvent::standard::components::Position2d>()->coords;
    // Bounded: a walk that never arrives fails below.
    for (int i = 0; i < 20000 && frames.walks() < 5; ++i) {
        frames.frame();
    }
    const quorvent::tools::math::Point start = feet;
    for (int i = 0; i < 10; ++i) {
        frames.frame();
    }
    platform::app::StageCanvas canvas;
    const platform::display::BitmapData* picture = canvas.draw(scene->stage);
    if (frames.walks() < 5 || picture == nullptr || pixelsOf(*picture, avatarBody) < 300 || feet.equals(start)) {
        state.SkipWithError("the frame does not show the avatar walking");
        return;
    }
    PixmanFloor floor(shownImages(*scene), scene->world.camera->getZoomScale(), width, height);
    benchsupport::Turns turns;
    std::uint64_t allocations = 0;
    const int walksBefore = frames.walks();
    for (auto _ : state) {
        state.SetIterationTime(turns.run(
            [&] {
                const std::uint64_t before = benchsupport::allocationCount();
                frames.frame();
                allocations += benchsupport::allocationCount() - before;
            },
            [&] { floor.frame(); }));
    }
    state.counters["x_floor"] = turns.ratio();
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["walks"] = frames.walks() - walksBefore;
}
BENCHMARK(BM_SampleSceneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
