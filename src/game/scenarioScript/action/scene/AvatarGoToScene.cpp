/*
 * Changes the scene in steps driven by signals: the avatar leaves the engine, the level is loaded
 * if the asset store has no text for it, the scene system enters the scene, the avatar is put
 * back, and the action completes once the camera is placed. changeScene runs a second time after a
 * load, and m_loadAsked tells the two passes apart. m_wait is reused from step to step, so a step
 * ends its own wait before the next one begins. Load and entry failures end in fail, which puts
 * back an avatar that was taken out.
 */
#include "game/scenarioScript/action/scene/AvatarGoToScene.h"

#include "game/Application.h"
#include "game/util/SkerrowinTracker.h"
#include "platform/app/ScriptMarks.h"
#include "platform/ecma/FormatText.h"
#include "platform/filesystem/ConfinedPath.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace scenarioScript::action::scene {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::signals::ScopedConnection;

namespace {

quorvent::iso::IsoEsm& world() {
    return *Application::global->skerrowinEngine;
}

std::optional<std::string> baseUrl() {
    const auto* parameters = quorvent::standard::file::configuration::Parameters::global();
    return parameters != nullptr ? parameters->getValue("base-url") : std::nullopt;
}

} // namespace

AvatarGoToScene::AvatarGoToScene() : GameAction("AvatarGoToScene", {"m_sceneToGo"}) {}

std::string AvatarGoToScene::levelFile(const std::string& sceneName) {
    return "res/" + sceneName + ".level";
}

void AvatarGoToScene::executeSpecific() {
    if (!inputsGiven()) {
        completed.dispatch();
        return;
    }
    std::string name = input<0>()->getValue().toText();
    // Line breaks around or inside the name would end up in the file path: "harbour\r\n" must give
    // "res/harbour.level".
    std::erase_if(name, [](char c) { return c == '\r' || c == '\n'; });
    auto& esm = world();
    // With no current scene, or with the avatar already out of the engine, there is nothing to
    // take out.
    if (esm.sceneSystem->currentScene() != nullptr && avatarInEngine()) {
        esm.engine->removeEntity(Application::global->avatar);
        esm.engine->removeEntity(Application::global->avatarCamTarget);
    }
    // Forgets the level asked for by an earlier run. Otherwise going again to a scene whose load
    // had failed would be reported as a second absence, without a new load.
    m_loadAsked.clear();
    changeScene(name);
}

void AvatarGoToScene::changeScene(const std::string& sceneName) {
    const std::string level = levelFile(sceneName);
    // The name comes from the scenario: it must stay a plain path inside the content.
    if (const char* refusal = platform::filesystem::ConfinedPath::lexicalRefusal(level)) {
        fail(formatText("Scene {} cannot be played: its level {} is refused ({})", inQuotes(sceneName), inQuotes(level),
                        refusal));
        return;
    }
    auto& esm = world();
    // No text in the store means the level must be fetched first; loadLevel comes back to this
    // method when the loading is over.
    if (!quorvent::assets::Assets::global().getRawText(level)) {
        loadLevel(sceneName, level);
        return;
    }
    // A scene the system already knows is entered as it is; only an unknown one is built from its
    // level, and a null result ends the action.
    if (!esm.sceneSystem->exists(sceneName) &&
        Application::global->skerrowinCreator->createLevel(sceneName, level, false) == nullptr) {
        fail(formatText("Scene {} cannot be played: its level {} is no scene", inQuotes(sceneName), inQuotes(level)));
        return;
    }
    // Both outcomes are connected before goToScene, so one signalled during that call is not
    // missed.
    m_wait = ScopedConnection(esm.sceneSystem->sceneReady, {this, &AvatarGoToScene::onSceneChanged});
    m_failed = ScopedConnection(esm.sceneSystem->sceneFailed, {this, &AvatarGoToScene::onSceneFailed});
    esm.sceneSystem->goToScene(sceneName);
}

void AvatarGoToScene::loadLevel(const std::string& sceneName, const std::string& level) {
    // For "harbour" the first pass finds m_loadAsked empty and starts the load. If the text is
    // still absent when changeScene returns here, the names are equal and the action fails instead
    // of loading again without end.
    if (m_loadAsked == sceneName) {
        fail(formatText("Scene {} cannot be played: its level {} could not be loaded", inQuotes(sceneName),
                        inQuotes(level)));
        return;
    }
    m_loadAsked = sceneName;
    // Connected before the loader is created, so that a load finishing at once still continues the
    // action. The handler disconnects itself first, as later loads complete on the same signal.
    m_wait = ScopedConnection(world().progressSystem->completed, [this, sceneName] {
        m_wait.disconnect();
        changeScene(sceneName);
    });
    Application::global->skerrowinCreator->createLoader({level}, baseUrl(), false, std::nullopt);
}

void AvatarGoToScene::onSceneChanged(const std::string& sceneName) {
    stopWaiting();
    Monitoring::log(Criticality::info, formatText("Scene loaded : {}", sceneName), "script");
    m_entered = sceneName;
    auto& esm = world();
    esm.layerSystem->forceResize();
    addAvatarToScene();
    Application::global->checkClickTargets();
    if (const auto& tracker = Application::global->tracker) {
        tracker->accessible.accessed(sceneName);
    }
    waitForCamera();
}

void AvatarGoToScene::onSceneFailed(const std::string& sceneName) {
    fail(formatText("Scene {} could not be entered from its level {}", inQuotes(sceneName),
                    inQuotes(levelFile(sceneName))));
}

// Reached after a scene change and also after fail has put the avatar back. Only the first leaves
// a name in m_entered, so only it raises a mark such as "scene:harbour"; the exchange empties the
// name so that a later failure does not raise it again.
void AvatarGoToScene::onSceneReady() {
    stopWaiting();
    if (!m_entered.empty()) {
        platform::app::ScriptMarks::raise("scene:" + std::exchange(m_entered, {}));
    }
    completed.dispatch();
}

void AvatarGoToScene::addAvatarToScene() {
    Application::global->addAvatar();
}

// The scene stays as it was: so does the avatar in it. Without a scene to stay in, the game cannot start, and
// the scenario stops here.
void AvatarGoToScene::fail(const std::string& reason) {
    stopWaiting();
    // Before play has begun, the reason goes to stopStart and completed is not dispatched, so
    // nothing waiting on this action goes on.
    if (!Application::global->playing()) {
        Application::global->stopStart(reason);
        return;
    }
    Monitoring::log(Criticality::error, reason + ". AvatarGoToScene finished.", "script");
    // The avatar was taken out for a change that did not happen: it returns to the current scene,
    // and completion waits for the camera as after a real change.
    if (world().sceneSystem->currentScene() != nullptr && !avatarInEngine()) {
        addAvatarToScene();
        waitForCamera();
        return;
    }
    completed.dispatch();
}

// The camera is placed on the avatar at the end of the update: what the scenario runs after this action (a
// zoom, the avatar hidden) comes after it and holds.
void AvatarGoToScene::waitForCamera() {
    m_wait = ScopedConnection(Application::global->cameraPlaced, {this, &AvatarGoToScene::onSceneReady});
}

bool AvatarGoToScene::avatarInEngine() {
    const auto& avatar = Application::global->avatar;
    // Compares the entity itself and not just its name, so another entity registered under the
    // avatar's name does not count.
    return avatar != nullptr && world().engine->getEntity(avatar->name()) == avatar;
}

void AvatarGoToScene::stopWaiting() {
    m_wait.disconnect();
    m_failed.disconnect();
}

} // namespace scenarioScript::action::scene
