/*
 * Checks that clicks on entities built by the game's creator reach the tracker page as
 * "interacted" reports. The fixture joins a real engine, scene system and tracker to a fake page,
 * and completes the login and start before a test runs. A click is played on the entity's
 * Interactive component, and the page calls added since then are compared with the expected ones.
 * The kind comes from how the entity was created, the scene from the application's engine at the
 * moment of the click.
 */
#include "game/util/SkerrowinEntityCreator.h"

#include "game/Application.h"
#include "game/util/SkerrowinTracker.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/standard/interaction/components/Interactive.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/tools/container/Pool.h"
#include "support/FakeTrackerPage.h"
#include "support/RecordingLog.h"
#include "support/SceneTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace util {
namespace {

using quorvent::standard::interaction::components::Interactive;
using quorvent::tools::container::Pool;

// A clickable character, a clickable item and clickable scenery, and a character that is not interactive.
constexpr const char* sceneItems =
    "<item genre=\"SpriteSetInstance\"><instanceName>guard</instanceName><type>NPC</type>"
    "<interactive>true</interactive><clickable>true</clickable></item>"
    "<item genre=\"SpriteSetInstance\"><instanceName>lamp</instanceName><type>Item</type>"
    "<clickable>true</clickable></item>"
    "<item genre=\"SceneryInstance\"><className>arch</className><modelID>arch</modelID>"
    "<clickable>true</clickable></item>"
    "<item genre=\"SpriteSetInstance\"><instanceName>porter</instanceName><type>NPC</type>"
    "<interactive>false</interactive></item>";

// Builds the page call for one click: "npc" with "NPC/hall/guard" gives ActionTrace("interacted",
// "npc", "NPC/hall/guard").
std::string interacted(const std::string& type, const std::string& id) {
    return "ActionTrace(\"interacted\", \"" + type + "\", \"" + id + "\")";
}

// The application's engine assembly holds a scene system that builds scenes through the game's creator,
// and its tracker is connected to the page, so that every report reaches the page at once.
class SkerrowinEntityCreatorTest : public testing::Test {
protected:
    // The order matters: the application must know the engine assembly and tracker before a click
    // can be reported, and the page must answer the login and then the start. Until both answers
    // are in, the tracker holds its reports back and click() would see no calls.
    SkerrowinEntityCreatorTest() {
        // The pool is shared by the whole process, so components left by an earlier test are
        // dropped before entities are made.
        Pool::clear();
        esm->sceneSystem = scenes;
        engine.addSystem(progress, 12);
        engine.addSystem(*scenes, 20);
        application.skerrowinEngine = esm;
        application.tracker = tracker;
        tracker->init();
        page.load();
        tracker->lazyConnect("access-7", "code-9", [](const nlohmann::ordered_json&, bool) {});
        page.answer("LoginSkerrowinCallback", "{}", true);
        page.answer("StartCallback", "true", true);
        EXPECT_TRUE(tracker->connected());
        // Both levels hold the same items, so reports from the two scenes differ only in the scene
        // part of the id. The text has to be registered under its path before createLevel can read
        // it.
        for (const char* level : {"hall", "cellar"}) {
            quorvent::assets::Assets::global().addRawText(std::string("res/") + level + ".level",
                                                          std::string("<xml>") + sceneItems + "</xml>");
            EXPECT_NE(creator->createLevel(level, std::string("res/") + level + ".level", false), nullptr);
        }
    }
    ~SkerrowinEntityCreatorTest() override {
        // The progress system is a member declared after the engine and so is destroyed before it;
        // it is taken out while both still live.
        engine.removeSystem(progress);
        Pool::clear();
        quorvent::assets::Assets::global().reset();
    }

    // The engine update is part of the change of scene: the current scene is checked only after
    // it. A failed ASSERT leaves this helper alone, not the test that called it.
    void goTo(const std::string& scene) {
        scenes->goToScene(scene);
        engine.update(0.016);
        ASSERT_NE(scenes->currentScene(), nullptr);
        ASSERT_EQ(scenes->currentScene()->name, scene);
    }

    // Returns null in two cases: the entity exists without an Interactive component, which is a
    // valid result, or no entity has the name, which also fails the test. A mistyped name
    // therefore cannot pass as "not interactive".
    std::shared_ptr<Interactive> interactiveOf(const std::string& name) const {
        for (auto* entity = engine.entities().head(); entity != nullptr; entity = entity->next) {
            if (entity->name() == name) {
                return entity->get<Interactive>();
            }
        }
        ADD_FAILURE() << "no entity named " << name;
        return nullptr;
    }

    // Clicks the entity as the interaction system does; returns the page calls it caused.
    std::vector<std::string> click(const std::string& name) {
        // Remembering the count first lets the result hold this click's calls alone, without the
        // login, the start or earlier clicks. An entity without Interactive gets no press and
        // yields an empty list.
        const std::size_t before = page.calls().size();
        if (const auto interactive = interactiveOf(name)) {
            interactive->setPress(name);
            interactive->setRelease(name);
        }
        return {page.calls().begin() + static_cast<std::ptrdiff_t>(before), page.calls().end()};
    }

    // Members are built in this order, and later ones use earlier ones: the tools need the engine
    // and assets, the creator needs the tools' model factory, the scene system needs the creator,
    // and the tracker needs the page's loop.
    testsupport::RecordingLog log;
    testsupport::FakeTrackerPage page;
    quorvent::core::Engine engine;
    quorvent::assets::Assets assets;
    testsupport::scenes::SceneTools tools{engine, assets};
    quorvent::standard::loading::ProgressSystem progress;
    std::shared_ptr<SkerrowinEntityCreator> creator =
        std::make_shared<SkerrowinEntityCreator>(&engine, tools.creator->modelFactory);
    std::shared_ptr<quorvent::iso::scene::SceneSystem> scenes =
        std::make_shared<quorvent::iso::scene::SceneSystem>(creator, tools.modelLoaders);
    std::shared_ptr<quorvent::iso::IsoEsm> esm = std::make_shared<quorvent::iso::IsoEsm>(&engine);
    Application application{Application::RecordOnly{}};
    std::shared_ptr<SkerrowinTracker> tracker = std::make_shared<SkerrowinTracker>(page.loop);
};

// Scenery is reported under the item kind, so "arch" gives "Item/hall/arch". The porter and the
// avatar stay silent because they have no Interactive component at all, which the two null checks
// after the loop confirm.
TEST_F(SkerrowinEntityCreatorTest, EveryClickOnAnInteractiveEntityIsReportedWithItsKindAndScene) {
    creator->createAvatar("avatar-model");
    goTo("hall");
    struct Case {
        const char* entity;
        std::vector<std::string> reported;
    };
    const std::vector<Case> cases{
        {"guard", {interacted("npc", "NPC/hall/guard")}},
        {"lamp", {interacted("item", "Item/hall/lamp")}},
        {"arch", {interacted("item", "Item/hall/arch")}},
        {"porter", {}},
        {"Avatar", {}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.entity);
        EXPECT_EQ(click(entry.entity), entry.reported);
        // Not only the first click.
        EXPECT_EQ(click(entry.entity), entry.reported);
    }
    EXPECT_EQ(interactiveOf("porter"), nullptr);
    EXPECT_EQ(interactiveOf("Avatar"), nullptr);

    // The same scene again: its entities are made anew from pooled components, each click still once.
    goTo("hall");
    EXPECT_EQ(click("guard"), std::vector<std::string>{interacted("npc", "NPC/hall/guard")});
    goTo("cellar");
    EXPECT_EQ(click("lamp"), std::vector<std::string>{interacted("item", "Item/cellar/lamp")});
}

// The visitor and the coin are created outside any scene and live on through both scene changes.
// The same entity gives "NPC/hall/visitor" and then "NPC/cellar/visitor", so the scene must be
// looked up at each click and not kept from creation.
TEST_F(SkerrowinEntityCreatorTest, TheSceneIsTheOneCurrentAtTheClick) {
    creator->createNpc("visitor", 0, 0, 0, 1, 1, 0, nullptr, "", true, true);
    creator->createItem("coin", 0, 0, 0, 1, 1, 0, "", true, true);
    // No scene yet: nothing to report against.
    EXPECT_TRUE(click("visitor").empty());
    goTo("hall");
    EXPECT_EQ(click("visitor"), std::vector<std::string>{interacted("npc", "NPC/hall/visitor")});
    goTo("cellar");
    EXPECT_EQ(click("visitor"), std::vector<std::string>{interacted("npc", "NPC/cellar/visitor")});
    EXPECT_EQ(click("coin"), std::vector<std::string>{interacted("item", "Item/cellar/coin")});
}

// A click follows a chain from the global application to its tracker, its engine assembly and the
// scene system. Each case takes out one link and expects silence instead of a crash.
TEST_F(SkerrowinEntityCreatorTest, WithoutTheApplicationItsTrackerOrItsEngineAClickReportsNothing) {
    goTo("hall");
    struct Case {
        const char* missing;
        void (*take)(Application&);
    };
    const std::vector<Case> cases{
        {"application", [](Application&) { Application::global = nullptr; }},
        {"tracker", [](Application& app) { app.tracker = nullptr; }},
        {"engine", [](Application& app) { app.skerrowinEngine = nullptr; }},
        {"scene system", [](Application& app) { app.skerrowinEngine->sceneSystem = nullptr; }},
    };
    // The whole chain is put back after every case, because each one changes state the next would
    // inherit. The scene system is removed from the shared engine assembly itself, so restoring
    // the application's pointer alone would not be enough.
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.missing);
        entry.take(application);
        EXPECT_TRUE(click("guard").empty());
        EXPECT_TRUE(click("arch").empty());
        Application::global = &application;
        application.tracker = tracker;
        application.skerrowinEngine = esm;
        esm->sceneSystem = scenes;
    }
    // Shows that reporting works again, so the silence above came from the missing links and not
    // from a broken entity.
    EXPECT_EQ(click("guard"), std::vector<std::string>{interacted("npc", "NPC/hall/guard")});
}

} // namespace
} // namespace util
