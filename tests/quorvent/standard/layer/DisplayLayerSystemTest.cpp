/*
 * Runs a DisplayLayerSystem against a real stage and engine and checks how layers become children
 * of its root sprite. Layers live as components on engine entities; once the system has joined the
 * engine it lists them by priority and keeps their containers in the same order on screen. Stage
 * resize events lead to a pass framed by a pre and a post signal, run at once or held until the
 * end of a running engine update. Tests that add the system to the engine also remove it before
 * they end.
 */
#include "quorvent/standard/layer/DisplayLayerSystem.h"

#include "platform/MainLoop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"
#include "platform/events/Event.h"
#include "quorvent/core/Engine.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/standard/layer/utils/resizer/DynamicWidthResizer.h"
#include "support/EcsFixtures.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::layer {
namespace {

using components::DisplayLayer;
using utils::Anchor;

class DisplayLayerSystemTest : public ::testing::Test {
protected:
    DisplayLayerSystemTest() { stage->setSize(1600, 900); }

    // The names of the root's children, bottom first.
    std::vector<std::string> stack() const {
        std::vector<std::string> names;
        for (const auto& child : system->getRoot()->children()) {
            names.push_back(child->name());
        }
        return names;
    }

    // Reads the system's own list, where stack() reads the display tree; a test that compares both
    // shows that they agree.
    std::vector<std::string> layerNames() const {
        std::vector<std::string> names;
        for (const auto& layer : system->getall()) {
            names.push_back(layer->name);
        }
        return names;
    }

    // Sends the event by hand, so a test decides whether it arrives inside or outside an engine
    // update.
    void resizeEvent() {
        platform::events::Event event(platform::events::Event::RESIZE);
        stage->dispatchEvent(event);
    }

    // Order matters: the stage needs the loop, and the system is made last because it takes the
    // engine's address and finds the stage without being given it. Destruction runs the other way,
    // so the system goes before both.
    platform::MainLoop loop;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop);
    core::Engine engine;
    std::unique_ptr<DisplayLayerSystem> system = std::make_unique<DisplayLayerSystem>(&engine);
};

TEST_F(DisplayLayerSystemTest, SetsUpTheStageAndPutsItsRootOnTop) {
    EXPECT_EQ(stage->align(), platform::display::StageAlign::TOP_LEFT);
    EXPECT_EQ(stage->scaleMode(), platform::display::StageScaleMode::NO_SCALE);
    // Guards the index below, which would be -1 on an empty stage.
    ASSERT_GT(stage->numChildren(), 0);
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), system->getRoot());
    EXPECT_EQ(system->getRoot()->name(), "sdk-layer-system-root");
    // The root takes no mouse events itself but lets its layers have them.
    EXPECT_FALSE(system->getRoot()->mouseEnabled());
    EXPECT_TRUE(system->getRoot()->mouseChildren());
}

TEST_F(DisplayLayerSystemTest, LayersMadeBeforeJoiningTheEngineAppearInOrderWhenItJoins) {
    // The constructor has already put the default layers' entities into the engine; their
    // containers reach the root only when the system joins.
    EXPECT_NE(engine.getEntity("l_sceneLayer"), nullptr);
    EXPECT_EQ(system->getRoot()->numChildren(), 0);
    engine.addSystem(*system, 20);
    EXPECT_EQ(stack(), (std::vector<std::string>{"sdk-layer-sceneLayer", "sdk-layer-uiLayer", "sdk-layer-loadingLayer",
                                                 "sdk-layer-debugLayer"}));
    EXPECT_NE(std::dynamic_pointer_cast<components::SceneLayer>(system->get(DefaultLayer::sceneLayer)), nullptr);
    // The engine got the system by reference and is destroyed after it, so the system has to be
    // taken out first.
    engine.removeSystem(*system);
}

// As an application that brings its own scene container does: the default layer made again around it
// before the system joins, so it joins the list out of priority order.
TEST_F(DisplayLayerSystemTest, ALayerMadeAgainBeforeJoiningTheEngineShowsInItsPlace) {
    auto container = std::make_shared<platform::display::Sprite>();
    // The default has to go first, to free its name for the new layer.
    system->remove(DefaultLayer::sceneLayer);
    system->createSceneLayer(std::string(DefaultLayer::sceneLayer), 0, {.container = container});
    engine.addSystem(*system, 20);
    // The caller's sprite itself is used as the layer's container and goes under the root.
    EXPECT_EQ(container->parent(), system->getRoot().get());
    EXPECT_EQ(stack(), (std::vector<std::string>{"sdk-layer-sceneLayer", "sdk-layer-uiLayer", "sdk-layer-loadingLayer",
                                                 "sdk-layer-debugLayer"}));
    engine.removeSystem(*system);
}

TEST_F(DisplayLayerSystemTest, StacksTheGamesLayersByPriority) {
    engine.addSystem(*system, 20);
    // The layers are made from the top down, mask first and hudLayer last, so adding each one on
    // top would give the reverse of the expected order.
    system->showMaskLayer(1067, 600, 0x000000);
    system->create("popuplayer", 15);
    system->create("textLayer", 14);
    system->create("hudLayer", 12);
    const std::vector<std::string> bottomToTop{"sceneLayer", "uiLayer",      "hudLayer",   "textLayer",
                                               "popuplayer", "loadingLayer", "debugLayer", "mask-layer"};
    EXPECT_EQ(layerNames(), bottomToTop);
    std::vector<std::string> containers;
    for (const auto& name : bottomToTop) {
        containers.push_back("sdk-layer-" + name);
    }
    EXPECT_EQ(stack(), containers);
    engine.removeSystem(*system);
}

TEST_F(DisplayLayerSystemTest, OfEqualPrioritiesTheLaterLayerIsAbove) {
    engine.addSystem(*system, 20);
    // Both have priority 10, so only the order of creation can separate them.
    system->create("first", 10);
    system->create("second", 10);
    const auto names = layerNames();
    EXPECT_EQ(names,
              (std::vector<std::string>{"sceneLayer", "uiLayer", "first", "second", "loadingLayer", "debugLayer"}));
    engine.removeSystem(*system);
}

TEST_F(DisplayLayerSystemTest, OtherChildrenOfTheRootStayAboveTheLayers) {
    engine.addSystem(*system, 20);
    auto other = std::make_shared<platform::display::Sprite>();
    other->setName("other");
    // This sprite goes to the root directly and belongs to no layer. A new layer must be inserted
    // at its place among the layers, here index 1 between sceneLayer and uiLayer, and not simply
    // be added on top.
    system->getRoot()->addChild(other);
    system->create("late", 5);
    EXPECT_EQ(stack().back(), "other");
    EXPECT_EQ(stack()[1], "sdk-layer-late");
    engine.removeSystem(*system);
}

TEST_F(DisplayLayerSystemTest, EnableMouseUnderSwitchesOnlyTheLayersBelow) {
    engine.addSystem(*system, 20);
    system->create("hudLayer", 12);
    system->create("textLayer", 14);
    const auto popup = system->create("popuplayer", 15);
    system->showMaskLayer(1067, 600, 0);
    system->enableMouseUnder(popup.get(), false);
    for (const auto& layer : system->getall()) {
        // The popup itself has priority 15 and keeps its mouse, as do the layers above it;
        // sceneLayer, uiLayer, hudLayer and textLayer lose both flags.
        const bool below = layer->priority < 15;
        EXPECT_EQ(layer->layer->mouseEnabled(), !below) << layer->name;
        EXPECT_EQ(layer->layer->mouseChildren(), !below) << layer->name;
    }
    engine.removeSystem(*system);
}

TEST_F(DisplayLayerSystemTest, ALayerIsPlacedAsItIsMade) {
    engine.addSystem(*system, 20);
    const auto layer = system->create(
        "centred", 5,
        {.utilityWidth = 800, .utilityHeight = 600, .anchor = Anchor::center(), .pivot = Anchor::center()});
    // The anchor is the stage's middle, 800 and 450; the pivot takes off half of 800 by 600, which
    // leaves 400 and 150. No resize or refresh is asked for in between.
    EXPECT_EQ(layer->layer->x(), 400);
    EXPECT_EQ(layer->layer->y(), 150);
    engine.removeSystem(*system);
}

TEST_F(DisplayLayerSystemTest, AResizeOutsideAnUpdateIsServedAtOnce) {
    engine.addSystem(*system, 20);
    const auto layer = system->create(
        "game", 5, {.utilityWidth = 800, .utilityHeight = 600, .anchor = Anchor::center(), .pivot = Anchor::center()});
    // With false the resizer is set without being run, so the scale checked below comes from the
    // event.
    layer->setResizer(std::make_shared<utils::resizer::DynamicWidthResizer>(layer, 600, 800, 1067), false);
    stage->setSize(1000, 1000);
    std::vector<std::string> trace;
    system->preResizeSign.add([&] { trace.push_back("pre"); });
    // Reads the width inside the listener, which shows that the layers already have their new size
    // when the post signal goes out.
    system->postResizeSign.add(
        [&] { trace.push_back("post " + std::to_string(static_cast<int>(*layer->utilityWidth))); });
    resizeEvent();
    EXPECT_EQ(trace, (std::vector<std::string>{"pre", "post 1000"}));
    // The scale is 1000 / 800 = 1.25. At that scale 600 units of height take 750, and centring 750
    // in a stage of 1000 puts y at 125.
    EXPECT_EQ(layer->layer->scaleX(), 1.25);
    EXPECT_EQ(layer->layer->y(), 125);
    engine.removeSystem(*system);
}

TEST_F(DisplayLayerSystemTest, ResizesAskedForDuringAnUpdateMakeOnePassAfterIt) {
    engine.addSystem(*system, 20);
    std::vector<std::string> trace;
    testsupport::ecs::RecordingSystem first("first", trace);
    testsupport::ecs::RecordingSystem last("last", trace);
    // Two requests come in while the engine is updating. They are merged and wait until the
    // remaining systems have run, so no system sees the layers change halfway through an update.
    first.onUpdate = [&] {
        resizeEvent();
        resizeEvent();
    };
    // Priorities 0 and 100 put the recorders on either side of the layer system at 20, so a pass
    // started in its own turn would show up before "last update".
    engine.addSystem(first, 0);
    engine.addSystem(last, 100);
    system->preResizeSign.add([&] { trace.push_back("pass"); });
    trace.clear();
    engine.update(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"first update", "last update", "pass"}));

    trace.clear();
    // An update without a request makes no pass, which also shows that the earlier request was
    // used up.
    first.onUpdate = nullptr;
    engine.update(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"first update", "last update"}));

    trace.clear();
    // A direct forceResize during an update is held back in the same way as a stage event.
    first.onUpdate = [&] { system->forceResize(); };
    engine.update(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"first update", "last update", "pass"}));
    // Both recorders are locals and end before the engine does, so they must leave it here.
    engine.removeSystem(first);
    engine.removeSystem(last);
    engine.removeSystem(*system);
}

// A pass needs a pending request; without one neither signal is sent.
TEST_F(DisplayLayerSystemTest, StartResizeWithoutARequestDoesNothing) {
    int signals = 0;
    system->preResizeSign.add([&] { ++signals; });
    system->postResizeSign.add([&] { ++signals; });
    system->startResize();
    EXPECT_EQ(signals, 0);
}

TEST_F(DisplayLayerSystemTest, ASecondMaskLayerGetsANumberedEntityAndHideRemovesTheFirst) {
    engine.addSystem(*system, 20);
    const auto first = system->showMaskLayer(1067, 600, 0);
    const auto second = system->showMaskLayer(1067, 600, 0);
    // The first mask already has the name l_mask-layer, so the second entity gets a number at the
    // end.
    EXPECT_NE(engine.getEntity("l_mask-layer1"), nullptr);
    // Hiding goes by the plain name, so it reaches the first mask while the numbered one stays.
    system->hideMaskLayer();
    EXPECT_EQ(engine.getEntity("l_mask-layer"), nullptr);
    EXPECT_EQ(first->layer, nullptr);
    EXPECT_NE(second->layer, nullptr);
    // Only the entity name is numbered; the second mask's container has the same name as the first
    // one had.
    EXPECT_EQ(stack().back(), "sdk-layer-mask-layer");
    // Four default layers and the remaining mask.
    EXPECT_EQ(system->getall().size(), 5u);
    engine.removeSystem(*system);
}

TEST_F(DisplayLayerSystemTest, RemoveTakesTheLayerOffTheScreenAndOutOfTheEngine) {
    engine.addSystem(*system, 20);
    const auto ui = system->get(DefaultLayer::uiLayer);
    // Keeps the container alive for the checks, since remove clears the layer's own pointer to it.
    const auto container = ui->layer;
    container->addChild(std::make_shared<platform::display::Sprite>());
    system->remove(DefaultLayer::uiLayer);
    EXPECT_EQ(container->parent(), nullptr);
    EXPECT_EQ(container->numChildren(), 0);
    EXPECT_EQ(ui->layer, nullptr);
    EXPECT_EQ(system->get(DefaultLayer::uiLayer), nullptr);
    EXPECT_EQ(layerNames(), (std::vector<std::string>{"sceneLayer", "loadingLayer", "debugLayer"}));
    engine.removeSystem(*system);
}

TEST_F(DisplayLayerSystemTest, UnknownNamesGiveNullOnGetAndAnErrorOnRemove) {
    testsupport::RecordingLog log;
    EXPECT_EQ(system->get("nothing"), nullptr);
    // Looking up an unknown name is a normal question and logs nothing; removing one is reported
    // as an error.
    EXPECT_TRUE(log.entries().empty());
    system->remove("nothing");
    EXPECT_TRUE(log.contains("error", "Layer named \"nothing\" not found, skipping remove."));
    EXPECT_EQ(log.entries().front().flag2, "layer");
    // The default layers exist as entities by now, but the list fills only when the system joins
    // the engine.
    EXPECT_EQ(system->getall().size(), 0u) << "not in the engine yet";
}

TEST_F(DisplayLayerSystemTest, WithoutAnEngineNothingIsMadeUntilItJoinsOne) {
    testsupport::RecordingLog log;
    // With the fixture's system gone, bare is the one system that answers the stage.
    system.reset();
    core::Engine later;
    DisplayLayerSystem bare(nullptr, true);
    EXPECT_TRUE(
        log.contains("error", "Can't create scene layer until the layer system are not added to engine. Aborted"));
    EXPECT_TRUE(
        log.contains("error", "Can't create display layer until the layer system are not added to engine. Aborted"));
    EXPECT_EQ(bare.showMaskLayer(10, 10, 0), nullptr);
    EXPECT_TRUE(
        log.contains("error", "Can't create mask layer until the layer system are not added to engine. Aborted"));
    bare.remove("sceneLayer");
    EXPECT_TRUE(
        log.contains("error", "Can't remove display layer until the layer system are not added to engine. Aborted"));

    // The stage listener does not depend on an engine, so a resize still makes its pass.
    int passes = 0;
    bare.preResizeSign.add([&] { ++passes; });
    resizeEvent();
    EXPECT_EQ(passes, 1);

    later.addSystem(bare, 20);
    EXPECT_NE(bare.create("late", 1), nullptr);
    // The default layers refused at construction are not made up for on joining, so "late" is the
    // root's only child.
    EXPECT_EQ(bare.getRoot()->numChildren(), 1);
    later.removeSystem(bare);
}

TEST_F(DisplayLayerSystemTest, ADestroyedSystemNoLongerListensToTheStage) {
    engine.addSystem(*system, 20);
    engine.removeSystem(*system);
    system.reset();
    // If the listener had stayed on the stage, this event would call into a destroyed system.
    resizeEvent();
    EXPECT_EQ(stage->numChildren(), 0);
    // Checks the engine side as well: a new layer entity is no longer picked up, so its container
    // gets no parent.
    auto entity = std::make_shared<core::entity::Entity>("l_more");
    entity->add<DisplayLayer>(std::make_shared<DisplayLayer>("more"));
    engine.addEntity(entity);
    EXPECT_EQ(entity->get<DisplayLayer>()->layer->parent(), nullptr);
}

} // namespace
} // namespace quorvent::standard::layer
