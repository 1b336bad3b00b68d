/*
 * Drives the pop-up system inside a real engine and layer system, and checks the stack it keeps:
 * opening, covering, closing, mouse muting, the mask and placement. A pop-up enters through add,
 * or through an entity that carries the component; the system then attaches its skin to the pop-up
 * layer and updates the entries and layers underneath. Manual transitions hold a pop-up in its
 * opening or closing phase until the test calls complete, so the states in between can be
 * observed. The log and the trace record what was reported and in what order pop-ups were handled.
 */
#include "quorvent/gui/popUp/PopUpSystem.h"

#include "platform/MainLoop.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "support/PopUpFixtures.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::gui::popUp {
namespace {

using components::PopUp;
using standard::layer::DefaultLayer;
using standard::layer::DisplayLayerSystem;
using standard::layer::components::DisplayLayer;
using standard::layer::utils::Anchor;
using testsupport::popup::ManualTransition;
using testsupport::popup::TracingPopUp;
namespace fixtures = testsupport::popup;

// The two mouse switches of a container taken as a pair, since a layer can refuse the mouse itself
// and still let its children have it.
struct Mouse {
    bool enabled;
    bool children;
    bool operator==(const Mouse&) const = default;
};

Mouse mouseOf(const platform::display::DisplayObjectContainer& container) {
    return {container.mouseEnabled(), container.mouseChildren()};
}

// Puts a layer system and a pop-up system in one engine, with a pop-up layer of 1000 x 800.
// Derived fixtures and some tests swap the pop-up system for another, and take the old one out of
// the engine before they do.
class PopUpSystemTest : public ::testing::Test {
protected:
    // The derived fixtures inherit this, so it runs once for each of their suites as well and has
    // to bear repeated calls.
    static void SetUpTestSuite() { fixtures::registerSkins(); }

    PopUpSystemTest() {
        stage->setSize(1000, 800);
        // Position 15 places this layer above the scene and UI layers and below the loading and
        // debug ones, which decides whose mouse is muted.
        popUpLayer = layers.create("popuplayer", 15, {.utilityWidth = 1000.0, .utilityHeight = 800.0});
        engine.addSystem(layers, 20);
        system = std::make_unique<PopUpSystem>(popUpLayer, mask);
        engine.addSystem(*system, 20);
    }

    ~PopUpSystemTest() override {
        // Some tests destroy the system themselves, so there may be nothing left to remove. Both
        // systems leave here, while the engine and all other members still exist.
        if (system != nullptr) {
            engine.removeSystem(*system);
        }
        engine.removeSystem(layers);
    }

    // A null transition means that phase ends at once; pass a ManualTransition to keep the pop-up
    // opening or closing until complete is called.
    std::shared_ptr<TracingPopUp> make(std::string_view skin = fixtures::panelSkin, bool maskByOther = false,
                                       std::shared_ptr<ManualTransition> open = nullptr,
                                       std::shared_ptr<ManualTransition> close = nullptr) {
        return std::make_shared<TracingPopUp>(trace, skin, maskByOther, open, close);
    }

    static std::shared_ptr<platform::display::Shape> makeMask() {
        auto shape = std::make_shared<platform::display::Shape>();
        shape->graphics().beginFill(0);
        shape->graphics().drawRect(0, 0, 100, 50);
        shape->graphics().endFill();
        return shape;
    }

    platform::display::DisplayObjectContainer& container() const { return *popUpLayer->layer; }
    // The name must belong to an existing layer, because the result of the lookup is dereferenced
    // unchecked.
    platform::display::DisplayObjectContainer& layerOf(std::string_view name) const { return *layers.get(name)->layer; }
    // Reads the entity name and not the pop-up's, as several pop-ups here share one skin and
    // therefore one name.
    std::string currentName() const {
        return system->currentPopUp() == nullptr ? "none" : system->currentPopUp()->entity->name();
    }

    testsupport::RecordingLog log;
    // Pop-ups append to this after they are made, so it is declared ahead of the engine and
    // outlives the entities held there.
    std::vector<std::string> trace;
    platform::MainLoop loop;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop);
    core::Engine engine;
    // Holds the engine's address, so it must come after the engine and be destroyed before it.
    DisplayLayerSystem layers{&engine};
    std::shared_ptr<DisplayLayer> popUpLayer;
    std::shared_ptr<platform::display::Shape> mask;
    std::unique_ptr<PopUpSystem> system;
};

TEST_F(PopUpSystemTest, OpensAPopUpOnANewEntityInItsLayer) {
    auto popUp = make();
    popUp->setUtilityWidth(200, 100);
    system->add(popUp, "inventoryPopup");
    const auto entity = engine.getEntity("inventoryPopup");
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->get<PopUp>(), popUp);
    EXPECT_TRUE(popUp->managedBySystem);
    // With no opening transition the pop-up is already open when add returns, and the trace shows
    // init before open.
    EXPECT_TRUE(popUp->open);
    EXPECT_EQ(popUp->skin->parent(), &container());
    EXPECT_EQ(currentName(), "inventoryPopup");
    EXPECT_EQ(trace, (std::vector<std::string>{"test.popup.PanelSkin init", "test.popup.PanelSkin open"}));
}

TEST_F(PopUpSystemTest, UnnamedEntitiesTakeThePopUpNameAndRemoveFindsTheLowest) {
    auto first = make();
    auto second = make();
    system->add(first);
    system->add(second);
    EXPECT_NE(engine.getEntity("test.popup.PanelSkin"), nullptr);
    // The first pop-up took the plain name, so the second gets a 1 behind it. Removing by the
    // plain name therefore reaches the first and leaves the second on the stack.
    EXPECT_NE(engine.getEntity("test.popup.PanelSkin1"), nullptr);

    system->remove("test.popup.PanelSkin");
    EXPECT_FALSE(first->open);
    EXPECT_EQ(first->skin->parent(), nullptr);
    EXPECT_EQ(engine.getEntity("test.popup.PanelSkin"), nullptr);
    EXPECT_TRUE(second->open);
    EXPECT_EQ(currentName(), "test.popup.PanelSkin1");
}

TEST_F(PopUpSystemTest, AnEntryUnderTheOthersGoesToTheBottomOfTheLayer) {
    system->add(make());
    auto bubble = make();
    system->add(bubble, std::nullopt, true);
    EXPECT_TRUE(bubble->addUnderOther);
    // Index 0 is the bottom of the layer, although this pop-up was added last.
    EXPECT_EQ(container().getChildIndex(bubble->skin.get()), 0);
}

// One way of being covered: maskByOther is the setting of the lower pop-up, and the last two
// fields are the state expected of it while another lies on top.
struct Covering {
    const char* name;
    bool maskByOther;
    bool visibleUnder;
    Mouse mouseUnder;
};

class PopUpCovering : public PopUpSystemTest, public ::testing::WithParamInterface<Covering> {};

// Follows a lower pop-up through three stages: covered, uncovered while the top one is closing,
// and free once that has closed. Visibility returns at the second stage, the mouse only at the
// third. With maskByOther the lower one is hidden and its mouse is left alone; without it, it
// stays visible and is muted.
TEST_P(PopUpCovering, TheEntryBelowIsHiddenOrMutedUntilTheTopOneHasClosed) {
    const Covering& c = GetParam();
    auto below = make(fixtures::panelSkin, c.maskByOther);
    auto close = std::make_shared<ManualTransition>();
    auto top = make(fixtures::panelSkin, true, nullptr, close);
    system->add(below, "below");
    system->add(top, "top");
    EXPECT_EQ(below->skin->visible(), c.visibleUnder);
    EXPECT_EQ(mouseOf(*below->skin), c.mouseUnder);
    EXPECT_EQ(mouseOf(*top->skin), (Mouse{true, true}));

    system->removeActual();
    EXPECT_TRUE(top->closing);
    // The closing pop-up has already given up its place as current, though its skin is still on
    // the layer.
    EXPECT_EQ(currentName(), "below");
    EXPECT_TRUE(below->skin->visible());
    EXPECT_EQ(mouseOf(*below->skin), c.mouseUnder);

    close->complete();
    EXPECT_EQ(top->skin->parent(), nullptr);
    EXPECT_TRUE(below->skin->visible());
    EXPECT_EQ(mouseOf(*below->skin), (Mouse{true, true}));
}

// The two rows are the two outcomes: hidden with the mouse untouched, or visible with the mouse
// off.
INSTANTIATE_TEST_SUITE_P(Cases, PopUpCovering,
                         ::testing::Values(Covering{"maskedByOther", true, false, Mouse{true, true}},
                                           Covering{"keptVisible", false, true, Mouse{false, false}}),
                         [](const ::testing::TestParamInfo<Covering>& info) { return std::string(info.param.name); });

TEST_F(PopUpSystemTest, LayersBelowThePopUpLayerLoseTheirMouseWhileAnyPopUpIsOpen) {
    // Switched off beforehand, so that giving the mouse back can be told from simply switching it
    // on: this layer must return to {false, true}.
    layerOf(DefaultLayer::uiLayer).setMouseEnabled(false);
    auto close = std::make_shared<ManualTransition>();
    auto first = make(fixtures::panelSkin, false, nullptr, close);
    system->add(first, "first");
    EXPECT_EQ(mouseOf(layerOf(DefaultLayer::sceneLayer)), (Mouse{false, false}));
    EXPECT_EQ(mouseOf(layerOf(DefaultLayer::uiLayer)), (Mouse{false, false}));
    for (auto name : {DefaultLayer::loadingLayer, DefaultLayer::debugLayer, std::string_view("popuplayer")}) {
        EXPECT_EQ(mouseOf(layerOf(name)), (Mouse{true, true})) << name;
    }
    // One saved state for each of the two muted layers, scene and UI.
    EXPECT_EQ(system->savedMouseLayerState().size(), 2U);

    system->add(make(), "second");
    // The first pop-up is still open, so closing the second must not give the layers their mouse
    // back.
    system->remove("second");
    EXPECT_EQ(mouseOf(layerOf(DefaultLayer::sceneLayer)), (Mouse{false, false}));

    // Given back as soon as the last one starts closing, each layer as it was.
    system->removeActual();
    EXPECT_TRUE(first->closing);
    EXPECT_EQ(mouseOf(layerOf(DefaultLayer::sceneLayer)), (Mouse{true, true}));
    EXPECT_EQ(mouseOf(layerOf(DefaultLayer::uiLayer)), (Mouse{false, true}));
    close->complete();
}

TEST_F(PopUpSystemTest, APopUpLayerOutsideTheLayerSystemMutesEveryListedLayer) {
    // The system must leave the engine before the assignment below destroys it.
    engine.removeSystem(*system);
    // This layer is not in the layer system's list, so there is no position to compare with, and
    // even the loading and debug layers are muted.
    system = std::make_unique<PopUpSystem>(std::make_shared<DisplayLayer>("loose", 15));
    engine.addSystem(*system, 20);
    system->add(make());
    for (const auto& layer : layers.getall()) {
        EXPECT_EQ(mouseOf(*layer->layer), (Mouse{false, false})) << layer->name;
    }
    system->removeActual();
    for (const auto& layer : layers.getall()) {
        EXPECT_EQ(mouseOf(*layer->layer), (Mouse{true, true})) << layer->name;
    }
}

TEST_F(PopUpSystemTest, APopUpIsNotClosedDuringItsOpeningTransition) {
    auto open = std::make_shared<ManualTransition>();
    auto popUp = make(fixtures::panelSkin, false, open);
    system->add(popUp, "opening");
    system->removeActual();
    system->remove("opening");
    // Both ways of removing are refused, one message each, and the pop-up keeps its entity and its
    // place.
    EXPECT_EQ(log.count("error", "Cannot close PopUp \"test.popup.PanelSkin\" because it's in opening transition."),
              2U);
    EXPECT_EQ(log.entries().back().flag1, "popup");
    EXPECT_TRUE(popUp->opening);
    EXPECT_NE(engine.getEntity("opening"), nullptr);
    EXPECT_EQ(currentName(), "opening");

    open->complete();
    system->removeActual();
    EXPECT_EQ(engine.getEntity("opening"), nullptr);
    EXPECT_EQ(currentName(), "none");
}

TEST_F(PopUpSystemTest, AClosingOrClosedPopUpInTheStackIsNotClosedAgain) {
    auto close = std::make_shared<ManualTransition>();
    auto closing = make(fixtures::panelSkin, false, nullptr, close);
    system->add(closing, "closing");
    // Started on the pop-up itself, behind the system's back, so its entry stays in the stack
    // while it closes.
    closing->startClose(nullptr);
    system->remove("closing");
    EXPECT_TRUE(log.contains(
        "error", "Cannot close PopUp \"test.popup.PanelSkin\" because it's already in closing transition."));
    close->complete();

    log.clear();
    // The entry is now fully closed but still on top; removing it is ignored without a message and
    // its entity stays.
    system->removeActual();
    EXPECT_TRUE(log.entries().empty());
    EXPECT_NE(engine.getEntity("closing"), nullptr);
}

TEST_F(PopUpSystemTest, RemovingAnEntryBelowTheTopClosesItInPlace) {
    auto below = make(fixtures::panelSkin, true);
    auto top = make();
    system->add(below, "below");
    system->add(top, "top");
    // The closed entry leaves the middle of the stack without touching the top one, and the layers
    // stay muted because one pop-up is still open.
    system->remove("below");
    EXPECT_EQ(currentName(), "top");
    EXPECT_EQ(below->skin->parent(), nullptr);
    EXPECT_TRUE(top->open);
    EXPECT_EQ(mouseOf(layerOf(DefaultLayer::sceneLayer)), (Mouse{false, false}));
}

// Two pop-ups of one skin, so of one name: each closes by what it is, wherever it stands.
TEST_F(PopUpSystemTest, APopUpRemovedByIdentityClosesItselfOnly) {
    auto first = make();
    auto second = make();
    auto third = make();
    system->add(first, "same");
    system->add(second, "same");
    system->add(third, "top");
    // Takes the middle of three, so the stack goes from first, second, third to first, third.
    // Repeating the call finds nothing and warns; removing the third then leaves the first as
    // current.
    system->removePopUp(*second);
    EXPECT_EQ(currentName(), "top");
    EXPECT_EQ(second->skin->parent(), nullptr);
    EXPECT_NE(first->skin->parent(), nullptr);
    system->removePopUp(*second);
    EXPECT_TRUE(log.contains("warning", "ABORTED - PopUp \"test.popup.PanelSkin\" is not in the stack"));
    system->removePopUp(*third);
    EXPECT_EQ(system->currentPopUp()->popUp, first.get());
}

TEST_F(PopUpSystemTest, ReportsRemovalsWithNothingToRemove) {
    system->removeActual();
    system->remove("nobody");
    EXPECT_TRUE(log.contains("warning", "ABORTED - there are no popup to remove"));
    EXPECT_TRUE(log.contains("error", "ABORTED - No PopUp Entity found with name : nobody"));
    ASSERT_EQ(log.entries().size(), 2U);
    EXPECT_EQ(log.entries()[0].flag1, "popup");
    // The two failures are filed differently: an empty stack under popup, an unknown name under
    // system and then popup.
    EXPECT_EQ(log.entries()[1].flag1, "system");
    EXPECT_EQ(log.entries()[1].flag2, "popup");
}

TEST_F(PopUpSystemTest, OutsideAnEngineNothingHappensAndNothingIsLogged) {
    // Constructed but not added to an engine, so each call has to return without opening, creating
    // or logging anything.
    PopUpSystem idle(popUpLayer);
    auto popUp = make();
    idle.add(popUp);
    idle.remove("x");
    idle.removeActual();
    EXPECT_FALSE(popUp->open);
    EXPECT_EQ(engine.getEntity(popUp->name), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

// Ownership decides what a removal takes away. An entity the system made goes with its pop-up, but
// one that was added by other code stays in the engine and only loses the component.
TEST_F(PopUpSystemTest, AnEntityAddedDirectlyOnlyLosesItsPopUp) {
    auto popUp = make();
    auto entity = std::make_shared<core::entity::Entity>("dialog");
    entity->add<PopUp>(popUp);
    engine.addEntity(entity);
    EXPECT_TRUE(popUp->open);
    EXPECT_FALSE(popUp->managedBySystem);
    system->removeActual();
    EXPECT_EQ(engine.getEntity("dialog"), entity);
    EXPECT_FALSE(entity->has<PopUp>());
    EXPECT_EQ(popUp->skin->parent(), nullptr);
}

TEST_F(PopUpSystemTest, PopUpsAlreadyInTheEngineOpenBottomFirstWhenTheSystemJoins) {
    // With the system out, the entities below can join the engine without their pop-ups being
    // opened.
    engine.removeSystem(*system);
    for (const char* name : {"a", "b"}) {
        auto entity = std::make_shared<core::entity::Entity>(name);
        entity->add<PopUp>(std::make_shared<TracingPopUp>(trace, fixtures::panelSkin, true));
        engine.addEntity(entity);
    }
    EXPECT_TRUE(trace.empty());
    engine.addSystem(*system, 20);
    // Two pop-ups with an init and an open each make 4 entries. The entity added first ends up at
    // the bottom, so a is covered and hidden by b.
    EXPECT_EQ(trace.size(), 4U);
    EXPECT_EQ(currentName(), "b");
    EXPECT_FALSE(engine.getEntity("a")->get<PopUp>()->skin->visible());
}

TEST_F(PopUpSystemTest, LeavingTheEngineDropsOnlyItsOwnListenersOfTheStack) {
    int added = 0;
    // A foreign listener on the same node list: it must still count the later entity, while the
    // system's own listener is gone and the pop-up stays closed.
    engine.getNodeList<nodes::PopUpNode>().nodeAdded.add([&](nodes::PopUpNode*) { ++added; });
    engine.removeSystem(*system);
    auto entity = std::make_shared<core::entity::Entity>("later");
    auto popUp = make();
    entity->add<PopUp>(popUp);
    engine.addEntity(entity);
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(popUp->open);
    system.reset();
}

// The base fixture has already joined a system without a mask, so that one is taken out and
// replaced by one that has a 100 x 50 mask.
class PopUpMask : public PopUpSystemTest {
protected:
    PopUpMask() {
        engine.removeSystem(*system);
        mask = makeMask();
        system = std::make_unique<PopUpSystem>(popUpLayer, mask);
        engine.addSystem(*system, 20);
    }
};

TEST_F(PopUpMask, IsShownBehindATopPopUpThatAsksForIt) {
    auto popUp = make();
    popUp->hasMaskBehind = true;
    system->add(popUp);
    EXPECT_EQ(mask->parent(), &container());
    EXPECT_EQ(container().getChildIndex(mask.get()), 0);
    // The mask is centred in the 1000 x 800 area: (1000 - 100) / 2 = 450 and (800 - 50) / 2 = 375.
    EXPECT_DOUBLE_EQ(mask->x(), 450);
    EXPECT_DOUBLE_EQ(mask->y(), 375);
    system->removeActual();
    EXPECT_EQ(mask->parent(), nullptr);
}

TEST_F(PopUpMask, IsShownWhileTheFirstPopUpOpensThenDroppedIfItDoesNotAskForIt) {
    auto open = std::make_shared<ManualTransition>();
    system->add(make(fixtures::panelSkin, false, open));
    // Shown during the opening although this pop-up did not ask for it; the end of the transition
    // settles whether it stays.
    EXPECT_EQ(mask->parent(), &container());
    open->complete();
    EXPECT_EQ(mask->parent(), nullptr);
}

TEST_F(PopUpMask, AReplacedMaskLeavesTheScreen) {
    auto popUp = make();
    popUp->hasMaskBehind = true;
    system->add(popUp);
    auto replacement = makeMask();
    system->setMask(replacement);
    // The fixture's member still points to the old mask, so this checks that the old one left the
    // layer when the new one came in.
    EXPECT_EQ(mask->parent(), nullptr);
    EXPECT_EQ(replacement->parent(), &container());
    EXPECT_EQ(system->getMask(), replacement);
}

TEST_F(PopUpSystemTest, PlacesPopUpsInTheLayerAreaAtTheLayerScale) {
    auto popUp = std::make_shared<TracingPopUp>(trace, fixtures::panelSkin, false, nullptr, nullptr, Anchor::center(),
                                                Anchor::center());
    system->add(popUp);
    // The middle of the area is 500, 400, and half of a 200 x 100 panel taken off gives 400, 350.
    EXPECT_DOUBLE_EQ(popUp->skin->x(), 400);
    EXPECT_DOUBLE_EQ(popUp->skin->y(), 350);
    container().setScaleX(2);
    container().setScaleY(2);
    // Changing the scale moves nothing by itself. At scale 2 the same area measures 500 x 400 in
    // layer units, so the middle is 250, 200 and the panel goes to 150, 150.
    system->forceRelocateAll();
    EXPECT_DOUBLE_EQ(popUp->skin->x(), 150);
    EXPECT_DOUBLE_EQ(popUp->skin->y(), 150);
}

TEST_F(PopUpSystemTest, APopUpWithoutSkinShowsNothingAndIsHandledSafely) {
    auto below = make(fixtures::panelSkin, true);
    system->add(below, "below");
    auto missing =
        std::make_shared<TracingPopUp>(trace, fixtures::missingSkin, true, std::make_shared<ManualTransition>(),
                                       std::make_shared<ManualTransition>(), Anchor::center(), Anchor::center());
    // Reported as soon as the pop-up is constructed, before the system knows of it.
    EXPECT_TRUE(log.contains("error", "Skin of pop-up test.popup.Missing unknow. Check the guiFile : gui.swf"));
    missing->hasMaskBehind = true;
    system->add(missing, "missing");
    EXPECT_TRUE(missing->open);
    // Only the lower pop-up's skin is there. The pop-up without a skin adds no child, yet it
    // counts as an entry and hides the one below.
    EXPECT_EQ(container().numChildren(), 1);
    EXPECT_FALSE(below->skin->visible());
    system->forceRelocateAll();
    system->refreshPopUpStates();

    system->removeActual();
    // It was given a closing transition, but with no skin to animate it closes at once.
    EXPECT_FALSE(missing->closing);
    EXPECT_TRUE(below->skin->visible());
    system->removeActual();
    EXPECT_EQ(mouseOf(layerOf(DefaultLayer::sceneLayer)), (Mouse{true, true}));
}

// Ends one transition after the system has left the engine and the other after the system is
// destroyed. Each pop-up must finish its own change, open or off the layer, without calling back
// into the system.
TEST_F(PopUpSystemTest, TransitionsEndingAfterTheSystemLeftOrWentReachNothing) {
    auto open = std::make_shared<ManualTransition>();
    auto close = std::make_shared<ManualTransition>();
    auto opening = make(fixtures::panelSkin, false, open);
    auto closing = make(fixtures::panelSkin, false, nullptr, close);
    system->add(closing, "closing");
    // Begins the closing while the system is still in the engine, so that the transition is
    // pending when the system goes.
    system->removeActual();
    system->add(opening, "opening");
    engine.removeSystem(*system);
    open->complete();
    EXPECT_TRUE(opening->open);
    system.reset();
    close->complete();
    EXPECT_EQ(closing->skin->parent(), nullptr);
}

} // namespace
} // namespace quorvent::gui::popUp
