/*
 * Drives scene changes through a real engine and checks which signals come, and in what order.
 * Inside an engine, goToScene only notes a request, and the change runs when the engine finishes
 * its update, so the tests call update between asking and checking. A scene whose models are in
 * the library is ready within that update. One with a missing model becomes the current scene at
 * once but is announced as ready only after the progress system signals completion.
 */
#include "quorvent/iso/scene/SceneSystem.h"

#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/render/components/Render.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/tools/container/Pool.h"
#include "support/RecordingLog.h"
#include "support/SceneTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::iso::scene {
namespace {

using tools::container::Pool;

// A scene of one lamp, whose model the library holds already.
constexpr const char* lampScene =
    "<item genre=\"Model\"><id>lamp</id><resourceFile>m/lamp.png</resourceFile></item>"
    "<item genre=\"SpriteSetInstance\"><instanceName>lamp-of-{}</instanceName><modelID>lamp</modelID>"
    "<type>Item</type></item>";

// A scene whose model never arrives: no loading system runs.
constexpr const char* farScene =
    "<item genre=\"Model\"><id>far</id><resourceFile>m/far.zip</resourceFile></item>"
    "<item genre=\"SpriteSetInstance\"><instanceName>tower</instanceName><modelID>far</modelID>"
    "<type>Item</type></item>";

// An engine running the progress and scene systems, with a creator over a library that holds "lamp". The
// trace records the scene system's signals in order.
class SceneSystemTest : public testing::Test {
protected:
    // The pool is static and outlives a test, so it is emptied first to keep objects of an earlier
    // test out of this one.
    SceneSystemTest() {
        Pool::clear();
        tools.addFixModel("lamp", 4, 4, -2, -4);
        engine.addSystem(progress, 12);
        engine.addSystem(scenes, 20);
        scenes.sceneReady.add([this](const std::string& name) { trace.push_back("ready " + name); });
        scenes.sceneDisposed.add([this](const std::string& name) { trace.push_back("disposed " + name); });
        scenes.sceneFailed.add([this](const std::string& name) { trace.push_back("failed " + name); });
    }
    // The systems leave the engine while all members still exist, because removing the scene
    // system can still send a signal that writes to the trace.
    ~SceneSystemTest() override {
        engine.removeSystem(scenes);
        engine.removeSystem(progress);
        Pool::clear();
    }

    // Puts the level's name in place of the first "{}" only, which gives the lamps of different
    // scenes different names. The ASSERT at the end leaves just this helper, not the test that
    // called it.
    void level(const std::string& name, std::string items) {
        const std::size_t mark = items.find("{}");
        if (mark != std::string::npos) {
            items.replace(mark, 2, name);
        }
        assets.addRawText("res/" + name + ".level", "<xml>" + items + "</xml>");
        ASSERT_NE(creator->createLevel(name, "res/" + name + ".level", false), nullptr);
    }

    // Names of the entities in the engine that are not levels.
    std::vector<std::string> sceneEntities() const {
        std::vector<std::string> names;
        for (auto* entity = engine.entities().head(); entity != nullptr; entity = entity->next) {
            // A level is itself an entity and stays in the engine whether or not its scene is
            // shown, so it has to be filtered out before the lists are compared.
            if (!entity->has<components::Scene>()) {
                names.push_back(entity->name());
            }
        }
        return names;
    }

    // The order of the members matters: the tools hold on to the engine and the assets, and the
    // scene system is built from the creator and the loaders, so each must be declared after what
    // it needs.
    testsupport::RecordingLog log;
    core::Engine engine;
    assets::Assets assets;
    testsupport::scenes::SceneTools tools{engine, assets};
    std::shared_ptr<factory::EntityCreator> creator = tools.creator;
    std::shared_ptr<model::ModelLoaderFactory> modelLoaders = tools.modelLoaders;
    standard::loading::ProgressSystem progress;
    SceneSystem scenes{creator, modelLoaders};
    std::vector<std::string> trace;
};

TEST_F(SceneSystemTest, ScenesAreKnownWhileTheSystemIsInAnEngine) {
    level("hall", lampScene);
    EXPECT_TRUE(scenes.exists("hall"));
    EXPECT_FALSE(scenes.exists("cellar"));
    // This system shares the creator but was never added to an engine, so it knows no scenes and
    // refuses the change with an error right away.
    SceneSystem outside(creator, modelLoaders);
    EXPECT_FALSE(outside.exists("hall"));
    outside.goToScene("hall");
    EXPECT_TRUE(log.contains("error", "Scene change to \"hall\" asked for outside an engine, refused."));
}

TEST_F(SceneSystemTest, AChangeRunsAtTheEndOfTheUpdate) {
    level("hall", lampScene);
    scenes.goToScene("hall");
    // Nothing has happened yet, not even to the current scene: the request waits for the update.
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(scenes.currentScene(), nullptr);
    engine.update(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"ready hall"}));
    ASSERT_NE(scenes.currentScene(), nullptr);
    EXPECT_EQ(scenes.currentScene()->name, "hall");
    EXPECT_EQ(sceneEntities(), (std::vector<std::string>{"lamp-of-hall"}));

    // Again the same scene: made anew at the end of the same update.
    scenes.goToScene("hall");
    engine.update(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"ready hall", "disposed hall", "ready hall"}));
    EXPECT_TRUE(log.contains("info", "Scene \"hall\" is already prepared. Scene will be ready next frame."));
    EXPECT_EQ(sceneEntities(), (std::vector<std::string>{"lamp-of-hall"}));

    scenes.goToScene(std::nullopt);
    engine.update(0.016);
    EXPECT_EQ(trace.back(), "disposed hall");
    EXPECT_TRUE(log.contains("info", "Scene \"hall\" is correctly disposed"));
    EXPECT_EQ(scenes.currentScene(), nullptr);
    EXPECT_TRUE(sceneEntities().empty());
    // Leaving when no scene is current sends no signal, so the count stays at the four from
    // before.
    scenes.goToScene(std::nullopt);
    engine.update(0.016);
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(SceneSystemTest, AChangeThatCannotHappenIsReported) {
    level("hall", lampScene);
    // Well-formed XML, but no scene file.
    assets.addRawText("res/broken.level", "<scene/>");
    // The level is created without complaint, as its content is judged only when the scene is
    // prepared.
    ASSERT_NE(creator->createLevel("broken", "res/broken.level", false), nullptr);
    scenes.goToScene("hall");
    engine.update(0.016);

    scenes.goToScene("nowhere");
    engine.update(0.016);
    EXPECT_TRUE(log.contains("critical", "Scene \"nowhere\" not found, scene changement stopped."));
    scenes.goToScene("broken");
    engine.update(0.016);
    EXPECT_TRUE(log.contains("critical", "Scene \"broken\" preparation failed, scene changement stopped."));
    // There is no "disposed hall" in the trace. The new scene is found and prepared before the old
    // one is given up, so a failed change leaves the current scene and its entities in place.
    EXPECT_EQ(trace, (std::vector<std::string>{"ready hall", "failed nowhere", "failed broken"}));
    EXPECT_EQ(scenes.currentScene()->name, "hall");
    EXPECT_EQ(sceneEntities(), (std::vector<std::string>{"lamp-of-hall"}));
}

TEST_F(SceneSystemTest, TheLastRequestOfAnUpdateWins) {
    level("hall", lampScene);
    level("cellar", lampScene);
    scenes.goToScene("hall");
    scenes.goToScene("cellar");
    // The replaced request is reported as failed at once, without waiting for the update, so that
    // whoever asked for "hall" hears back.
    EXPECT_EQ(trace, (std::vector<std::string>{"failed hall"}));
    engine.update(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"failed hall", "ready cellar"}));
    EXPECT_EQ(sceneEntities(), (std::vector<std::string>{"lamp-of-cellar"}));
    // The listener is gone after it has run; if it stayed, later updates would run the change
    // again.
    EXPECT_EQ(engine.updateComplete.numListeners(), 0);
}

TEST_F(SceneSystemTest, LeavingASceneStillLoadingReportsIt) {
    level("hall", lampScene);
    level("far", farScene);
    scenes.goToScene("far");
    engine.update(0.016);
    EXPECT_TRUE(trace.empty());
    // The scene is current although it was not announced, and one listener waits for the loading
    // to end.
    EXPECT_EQ(scenes.currentScene()->name, "far");
    EXPECT_EQ(progress.completed.numListeners(), 1);

    scenes.goToScene("hall");
    engine.update(0.016);
    // The old scene is disposed first, then reported as failed because it never became ready, and
    // only then does the next one come.
    EXPECT_EQ(trace, (std::vector<std::string>{"disposed far", "failed far", "ready hall"}));
    EXPECT_TRUE(log.contains("warning", "Scene \"far\" left before it was ready."));
    EXPECT_EQ(progress.completed.numListeners(), 0);
    // The tower is gone with its scene, but the entities that load and parse the model stay:
    // leaving a scene does not stop the loading.
    EXPECT_EQ(sceneEntities(), (std::vector<std::string>{"far_loading", "far_parsing", "lamp-of-hall"}));
}

// The avatar outlives scenes: while the next one loads, its figure is not drawn in the old scene's place.
TEST_F(SceneSystemTest, TheAvatarIsHiddenFromADisposalUntilTheNextSceneIsMade) {
    level("hall", lampScene);
    level("far", farScene);
    const auto avatar = creator->createAvatar("lamp");
    ASSERT_NE(avatar, nullptr);
    const auto display = avatar->get<standard::components::Display>();
    ASSERT_NE(display, nullptr);
    // Runs one whole change and returns the avatar's visible flag as it stands after the update.
    const auto visibleAfter = [&](std::optional<std::string> scene) {
        scenes.goToScene(std::move(scene));
        engine.update(0.016);
        return display->visible;
    };
    // The flag follows whether a made scene is there: shown in "hall", hidden while "far" loads,
    // shown again in "hall", hidden with no scene at all, and shown once more.
    EXPECT_TRUE(visibleAfter("hall"));
    EXPECT_FALSE(visibleAfter("far"));
    EXPECT_TRUE(visibleAfter("hall"));
    EXPECT_FALSE(visibleAfter(std::nullopt));
    EXPECT_TRUE(visibleAfter("hall"));

    // One the game hid stays hidden.
    display->visible = false;
    // The system undoes only its own hiding, so a change must not switch on an avatar that was
    // hidden before it began.
    EXPECT_FALSE(visibleAfter("hall"));

    // A system that leaves between scenes leaves the avatar shown ("far" is prepared now, so ready at once).
    display->visible = true;
    level("distant", farScene);
    EXPECT_FALSE(visibleAfter("distant"));
    engine.removeSystem(scenes);
    EXPECT_TRUE(display->visible);
    // Added back because the fixture's destructor takes the system out of the engine again.
    engine.addSystem(scenes, 20);
}

TEST_F(SceneSystemTest, ASceneAskedForAgainWhileItsModelsLoadIsReadyOnceWithThem) {
    level("far",
          "<item genre=\"Model\"><id>far</id><resourceFile>m/far.zip</resourceFile></item>"
          "<item genre=\"SpriteSetInstance\"><instanceName>tower</instanceName><modelID>far</modelID>"
          "<type>Item</type></item>");
    scenes.goToScene("far");
    engine.update(0.016);
    // The second request must neither report the first as failed nor add a second listener, which
    // would announce the scene twice.
    scenes.goToScene("far");
    engine.update(0.016);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(progress.completed.numListeners(), 1);

    // The model arrives and the loading ends.
    tools.addFixModel("far", 4, 4, -2, -4);
    progress.completed.dispatch();
    EXPECT_EQ(trace, (std::vector<std::string>{"ready far"}));
    const auto tower = engine.getEntity("tower");
    ASSERT_NE(tower, nullptr);
    // The Render component shows that the tower was finished with the model that arrived late.
    EXPECT_TRUE(tower->has<render::components::Render>());
}

// Removing the system drops the waiting change, reports it as failed and takes its listener off
// the engine. The update that follows must therefore do nothing, and the same system works
// normally once it is added again.
TEST_F(SceneSystemTest, LeavingTheEngineDropsPendingWork) {
    level("hall", lampScene);
    scenes.goToScene("hall");
    engine.removeSystem(scenes);
    EXPECT_EQ(engine.updateComplete.numListeners(), 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"failed hall"}));
    engine.update(0.016);
    engine.addSystem(scenes, 20);
    scenes.goToScene("hall");
    engine.update(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"failed hall", "ready hall"}));
}

} // namespace
} // namespace quorvent::iso::scene
