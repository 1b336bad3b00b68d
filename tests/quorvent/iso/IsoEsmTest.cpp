/*
 * Tests the assembly that builds an isometric engine: its systems, layers, libraries, factories
 * and clock, and the state machine that decides which systems run. The fixture joins a virtual
 * clock, a stage and the process-wide main loop to one engine and one assembly; the tests
 * configure the assembly, call create, enter a state and step frames. Setters are tried on both
 * sides of create, because some rewire the systems afterwards and others are refused. The last
 * test loads real content and follows a scene change through the loading, scene and script
 * systems.
 */
#include "quorvent/iso/IsoEsm.h"

#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/display/Sprite.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/AssetsType.h"
#include "quorvent/assets/factory/LoaderFactory.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/fsm/engine/EngineStateMachine.h"
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/animation/AnimationSystem.h"
#include "quorvent/iso/composition/CompositionSystem.h"
#include "quorvent/iso/depth/DepthSortSystem.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/motion/PathfindingSystem.h"
#include "quorvent/iso/render/RenderSystem.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/standard/audio/AudioSystem.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/file/text/TextLoaderFactory.h"
#include "quorvent/standard/input/InputSystem.h"
#include "quorvent/standard/interaction/InteractionSystem.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/loading/LoadingSystem.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/standard/scripts/ScriptSystem.h"
#include "quorvent/standard/scripts/parser/ScenarioReader.h"
#include "quorvent/tools/container/Pool.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "quorvent/tools/time/tick/FrameTickProvider.h"
#include "support/RecordingLog.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso {
namespace {

using core::fsm::engine::EngineStateMachine;

// A clock stepped by hand that tells whether it plays.
class HandTicks : public tools::time::tick::ITickProvider {
public:
    void stop() override { m_playing = false; }
    void start() override { m_playing = true; }
    void remove(const TickListener& listener) override { m_ticks.remove(listener); }
    bool isPlaying() const override { return m_playing; }
    void add(TickListener listener) override { m_ticks.add(std::move(listener)); }
    // Dispatches even when stopped. A listener that hears nothing after a change of clock has
    // therefore really been removed, not just paused.
    void tick() { m_ticks.dispatch(1.0 / 60); }

private:
    signals::Signal1<double> m_ticks;
    bool m_playing = false;
};

class IsoEsmTest : public testing::Test {
protected:
    // The order matters: entities leave while the systems can still react, then the assembly goes
    // while the engine it points to still exists. The extra frame runs what was put off until
    // then, and only after that are the pool and the shared assets emptied, so nothing leaks into
    // the next test.
    ~IsoEsmTest() override {
        engine.removeAllEntities();
        esm.reset();
        // What the systems left for the next gap.
        loop.runFrame();
        tools::container::Pool::clear();
        // Where the assembly loads by default.
        assets::Assets::global().reset();
    }

    // Frames of the main loop, each driving the engine through the frame clock.
    void frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            // Time moves before the frame runs, so the frame already sees the new time.
            clock->advance(16);
            loop.runFrame();
        }
    }
    bool framesUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame and once more at the end, so it may run no
        // frame at all and must bear being called repeatedly. The limit turns a load that hangs
        // into a failed test.
        for (int frame = 0; frame < limit && !done(); ++frame) {
            frames(1);
        }
        return done();
    }

    // The systems the engine runs, in their order, by their place among the assembly's.
    std::vector<std::string> running() const {
        const std::vector<std::pair<const core::system::System*, std::string>> names{
            {esm->layerSystem.get(), "layers"},
            {esm->loadingSystem.get(), "loading"},
            {esm->parsingSystem.get(), "parsing"},
            {esm->progressSystem.get(), "progress"},
            {esm->inputSystem.get(), "input"},
            {esm->pathFindingSystem.get(), "paths"},
            {esm->compositionSystem.get(), "composition"},
            {esm->animationSystem.get(), "animation"},
            {esm->dephSortSystem.get(), "depths"},
            {esm->interactionSystem.get(), "interaction"},
            {esm->renderSystem.get(), "render"},
            {esm->scriptSystem.get(), "scripts"},
            {esm->sceneSystem.get(), "scenes"},
            {esm->soundSystem.get(), "sound"},
            {esm->popupSystem.get(), "popups"}};
        std::vector<std::string> order;
        // Follows the engine's own linked list, so the result is the real update order and not the
        // order of the table above. A system that is not in the table shows up as "other" and
        // breaks the comparison.
        for (const core::system::System* system = engine.systems().head(); system != nullptr; system = system->next) {
            const auto found = std::ranges::find(names, system, [](const auto& entry) { return entry.first; });
            order.push_back(found != names.end() ? found->second : "other");
        }
        return order;
    }

    testsupport::ScopedVirtualClock clock;
    testsupport::ScopedStage stage{800, 600};
    testsupport::RecordingLog log;
    platform::MainLoop& loop = platform::MainLoop::instance();
    core::Engine engine;
    // Takes the engine's address, so the engine must be declared first; members are destroyed in
    // reverse, which also keeps it alive longer than the assembly.
    std::unique_ptr<IsoEsm> esm = std::make_unique<IsoEsm>(&engine);
};

TEST_F(IsoEsmTest, CreateWithNothingSetMakesEveryDefaultObject) {
    // The state machine does not exist before create, so states can be entered only after it.
    EXPECT_EQ(esm->get(), nullptr);
    esm->create();
    ASSERT_NE(esm->get(), nullptr);
    // This key is written without a capital L, unlike the two other layer names.
    const auto popups = esm->layerSystem->get("popuplayer");
    ASSERT_NE(popups, nullptr);
    // popupLayer() returns the entry with its priority, while sceneLayer() and loadingLayer()
    // return the display object inside the entry.
    EXPECT_EQ(popups, esm->popupLayer());
    EXPECT_EQ(popups->priority, 15);
    EXPECT_EQ(esm->sceneLayer(), esm->layerSystem->get("sceneLayer")->layer);
    EXPECT_EQ(esm->loadingLayer(), esm->layerSystem->get("loadingLayer")->layer);
    EXPECT_NE(esm->sceneLayer(), nullptr);
    EXPECT_NE(esm->loadingLayer(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<gui::loadingscreen::TextLoadingScreen>(esm->loadingScreen), nullptr);
    EXPECT_NE(esm->cam, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<tools::time::tick::FrameTickProvider>(esm->tickProvider), nullptr);
    EXPECT_TRUE(esm->tickProvider->isPlaying());
    ASSERT_NE(esm->modelLib, nullptr);
    EXPECT_TRUE(esm->modelLib->getAllModelKey().empty());
    ASSERT_NE(esm->textLib, nullptr);
    EXPECT_NE(esm->entityCreator, nullptr);
    ASSERT_NE(esm->modelLoaderFacto, nullptr);
    EXPECT_NE(esm->modelLoaderFacto->getReaderProv(), nullptr);
    ASSERT_NE(esm->textLoaderFacto, nullptr);
    EXPECT_EQ(esm->textLoaderFacto->withFolder("talk.csv"), "res/talk.csv");
    // By default the assembly loads into the process-wide assets, which is why the fixture resets
    // them at the end.
    EXPECT_EQ(esm->loaderFactory->assets(), &assets::Assets::global());

    // The clock drives the engine, which runs nothing until a state is entered.
    int updates = 0;
    engine.updateComplete.add([&] { ++updates; });
    // One update per frame: the engine is ticked even though no system has been added yet.
    frames(2);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(running().empty());
}

TEST_F(IsoEsmTest, AGivenSceneLayerIsWrappedAtTheBottomAndServesTheRendererAndTheInput) {
    auto given = std::make_shared<platform::display::Sprite>();
    esm->setSceneLayer(given);
    esm->create();
    const auto layer = esm->layerSystem->get("sceneLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->layer, given);
    EXPECT_EQ(layer->priority, 0);
    EXPECT_EQ(esm->sceneLayer(), given);
    // The layers show once their system runs; the renderer puts the camera's view on the scene container.
    esm->get()->changeState("game");
    ASSERT_FALSE(esm->layerSystem->getall().empty());
    EXPECT_EQ(esm->layerSystem->getall().front(), layer);
    EXPECT_EQ(given->parent(), esm->layerSystem->getRoot().get());
    EXPECT_EQ(given->numChildren(), 1);
}

TEST_F(IsoEsmTest, ASecondCreateChangesNothingAndOnlyLogs) {
    esm->create();
    const auto machine = esm->get();
    const auto scenes = esm->sceneSystem;
    const auto camera = esm->cam;
    const auto layers = esm->layerSystem;
    esm->create();
    // Both entry points are guarded, but only create() writes the message, so the count below is
    // one and not two.
    esm->createEsm();
    EXPECT_EQ(esm->get(), machine);
    EXPECT_EQ(esm->sceneSystem, scenes);
    EXPECT_EQ(esm->cam, camera);
    EXPECT_EQ(esm->layerSystem, layers);
    EXPECT_EQ(log.count("info", "ESM already created. Skipping create."), 1u);
    EXPECT_EQ(log.entries().back().flag1, "engine");
    EXPECT_EQ(log.entries().back().flag2, "ESM");
}

TEST_F(IsoEsmTest, InitRunsItsSixSystemsAndGameAddsTheRestByPriority) {
    esm->create();
    esm->get()->changeState("init");
    // The systems come out by priority, not in the order of their place in the assembly.
    EXPECT_EQ(running(), (std::vector<std::string>{"loading", "parsing", "progress", "layers", "scripts", "scenes"}));
    // The six systems of the first state carry on into the second and keep their relative order.
    // Input goes in front of them and the other eight behind, fifteen in all.
    esm->get()->changeState("game");
    EXPECT_EQ(running(), (std::vector<std::string>{"input", "loading", "parsing", "progress", "layers", "scripts",
                                                   "scenes", "sound", "popups", "paths", "composition", "animation",
                                                   "depths", "interaction", "render"}));
}

TEST_F(IsoEsmTest, ANewTickProviderAfterCreateTakesOverTheEngine) {
    auto first = std::make_shared<HandTicks>();
    auto second = std::make_shared<HandTicks>();
    esm->setTickProvider(first);
    // Before create the clock is only stored; create starts it and attaches the engine.
    EXPECT_FALSE(first->isPlaying());
    esm->create();
    EXPECT_TRUE(first->isPlaying());
    int updates = 0;
    engine.updateComplete.add([&] { ++updates; });
    first->tick();
    EXPECT_EQ(updates, 1);

    // The swap must stop the old clock, take the engine off it and start the new one. If the
    // engine stayed on both, the next tick of the first clock would raise the counter to 2.
    esm->setTickProvider(second);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    first->tick();
    EXPECT_EQ(updates, 1);
    second->tick();
    EXPECT_EQ(updates, 2);

    // Refused: the engine stays driven.
    esm->setTickProvider(nullptr);
    EXPECT_EQ(esm->tickProvider, second);
    second->tick();
    EXPECT_EQ(updates, 3);
}

TEST_F(IsoEsmTest, SettersThatCannotChangeAfterCreateAreRefused) {
    esm->create();
    const auto creator = esm->entityCreator;
    const auto sceneLayer = esm->sceneLayer();
    const auto loadingLayer = esm->loadingLayer();
    // Even null is refused here, and the creator made by create survives. Each refused setter logs
    // an error that names its own field.
    esm->setEntityCreator(nullptr);
    esm->setSceneLayer(std::make_shared<platform::display::Sprite>());
    esm->setLoadingLayer(std::make_shared<platform::display::Sprite>());
    EXPECT_EQ(esm->entityCreator, creator);
    EXPECT_EQ(esm->sceneLayer(), sceneLayer);
    EXPECT_EQ(esm->loadingLayer(), loadingLayer);
    for (const char* field : {"entityCreator", "sceneLayer", "loadingLayer"}) {
        const std::string message = std::string("Cannot change ") + field + " when the IsoEsm is already initialized";
        EXPECT_TRUE(log.contains("error", message)) << message;
    }
}

TEST_F(IsoEsmTest, SettersAfterCreateRewireTheSystems) {
    esm->create();
    auto camera = std::make_shared<standard::camera::Camera>();
    // Kept for comparison: a new camera reaches the renderer and the input but must leave the
    // scene system's camera as it was.
    const auto sceneCamera = esm->sceneSystem->camera;
    esm->setCamera(camera);
    EXPECT_EQ(esm->renderSystem->activeCamera, camera);
    EXPECT_EQ(esm->inputSystem->camera, camera);
    EXPECT_EQ(esm->sceneSystem->camera, sceneCamera);

    auto screen = std::make_shared<gui::loadingscreen::TextLoadingScreen>(0x000000, 0.5, 0xFFFFFF);
    esm->setLoadingScreen(screen);
    // The progress system and the assembly must both end up with the new screen.
    EXPECT_EQ(esm->progressSystem->getLoadingScreen(), screen);
    EXPECT_EQ(esm->loadingScreen, screen);
}

// The sample world's levels (content/) under a scenario of the engine's own vocabulary, the scene changed with
// its module.
TEST_F(IsoEsmTest, ChangeSceneStartsTheModuleOfTheSameNameOnceTheLoadingHasCompleted) {
    testsupport::TempHome home;
    platform::Folders::setApplication(QUORVENT_CONTENT);
    // Reading the scenario comes later and needs the script classes to be registered by then.
    scripts::ScriptClasses::registerAll(tools::factory::ClassRegistry::global());
    esm->create();
    // The first state is enough for this test: it already runs loading, parsing, progress, scripts
    // and scenes.
    esm->get()->changeState("init");

    // Opened as binary and read through stream buffer iterators, so the reader gets the bytes as
    // they are, with no line ending changed and no white space skipped.
    std::ifstream file(QUORVENT_TEST_DATA "/scenes/sample-world-scenario.xml", std::ios::binary);
    auto project = standard::scripts::parser::ScenarioReader::read(
        std::string(std::istreambuf_iterator<char>(file), {}), "scenario.xml");
    ASSERT_EQ(project.size(), 1u);
    // The project reaches the script system as a component of an entity, so the entity has to be
    // in the engine before the project is chosen by name.
    auto holder = std::make_shared<core::entity::Entity>("scenario");
    holder->add(project.front());
    engine.addEntity(holder);
    bool ready = false;
    esm->scriptSystem->changeProject(
        "Sample", "SecurityGate", [&] { ready = true; }, nullptr, true);
    bool levelsLoaded = false;
    // Connected before the loader is created, so the completion cannot be missed.
    esm->progressSystem->completed.addOnce([&] { levelsLoaded = true; });
    esm->entityCreator->createLoader({"res/SecurityGate.level", "res/Cellar.level"}, std::nullopt, false,
                                     assets::AssetsType::text, "levels");
    // Both are needed: the project must have switched to its first module, and the level files
    // must be loaded before createLevel can build from them.
    ASSERT_TRUE(framesUntil([&] { return ready && levelsLoaded; }));
    for (const char* level : {"SecurityGate", "Cellar"}) {
        ASSERT_NE(esm->entityCreator->createLevel(level, std::string("res/") + level + ".level", false), nullptr);
    }

    esm->changeScene("Cellar");
    // The change has only been requested. The module waits for the scene's loading, so its trace
    // must not be there when the call returns.
    EXPECT_FALSE(log.mentions("verbose", "cellar reached"));
    ASSERT_TRUE(framesUntil([&] { return log.mentions("verbose", "cellar reached"); }));
    EXPECT_EQ(log.count("verbose", "trace script : cellar reached, score=0"), 1u);
    EXPECT_EQ(esm->scriptSystem->getCurrentProject()->getCurrentModule()->name, "Cellar");
    ASSERT_NE(esm->sceneSystem->currentScene(), nullptr);
    EXPECT_EQ(esm->sceneSystem->currentScene()->name, "Cellar");
    // Extra frames give a wrongly repeated start the time to show; the count must still be one.
    frames(5);
    EXPECT_EQ(log.count("verbose", "trace script : cellar reached, score=0"), 1u);

    // The scene and module that are current already: nothing loads, and the module starts again at once.
    esm->changeScene("Cellar");
    // No frame has run since the call, so the second trace proves that the module started inside
    // changeScene itself.
    EXPECT_EQ(log.count("verbose", "trace script : cellar reached, score=0"), 2u);
    frames(2);
    EXPECT_EQ(esm->sceneSystem->currentScene()->name, "Cellar");
    bool loaded = false;
    esm->progressSystem->completed.addOnce([&] { loaded = true; });
    // An unrelated load fires the same completion signal that the first scene change waited for.
    // If a listener from either change were still connected, the module would start again and the
    // count would reach 3.
    esm->entityCreator->createLoader({"config/config.cfg"}, std::nullopt, false, assets::AssetsType::text, "later");
    ASSERT_TRUE(framesUntil([&] { return loaded; }));
    frames(2);
    EXPECT_EQ(log.count("verbose", "trace script : cellar reached, score=0"), 2u);
    platform::Folders::setApplication({});
}

} // namespace
} // namespace quorvent::iso
