/*
 * Brings the game from its first state to play through a chain of callbacks. start() loads the
 * scenario and level files, onFilesLoaded() builds the project and the scenes from them, and
 * onProjectReady() adds the avatar and the scene key and enters the first scene. A step that fails
 * logs a critical message and does not call the next, so the chain stops there. m_files is set
 * only while the files are awaited, and m_playing only between a scene being ready and the next
 * change by key.
 */
#include "game/GameStart.h"

#include "game/GameEngine.h"
#include "platform/ecma/FormatText.h"
#include "platform/ui/Keyboard.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/AssetsType.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/fsm/engine/EngineStateMachine.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/model/ModelXmlData.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/input/components/KeyboardInput.h"
#include "quorvent/standard/loading/components/AssetsLoader.h"
#include "quorvent/standard/scripts/ScriptSystem.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/standard/scripts/parser/ScenarioReader.h"

#include <string>
#include <vector>

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::standard::loading::components::AssetsLoader;

namespace {

// Used both to request the files and to create the levels, so the two paths agree: a scene "a"
// gives "res/a.level".
std::string levelFile(const std::string& scene) {
    return "res/" + scene + ".level";
}

} // namespace

std::uint32_t GameStart::sceneKey() {
    return platform::ui::Keyboard::C;
}

GameStart::GameStart(GameEngine& game) : m_game(game) {}

GameStart::~GameStart() {
    // Not null only while the load is pending; once the files are in, there is no listener left to
    // remove.
    if (m_files != nullptr) {
        m_files->completed.remove(this, &GameStart::onFilesLoaded);
    }
    m_game.esm().sceneSystem->sceneReady.remove(this, &GameStart::onSceneReady);
    // The key entity's callback captures this object, so the entity must leave the engine with it.
    if (m_keys != nullptr) {
        m_game.engine().removeEntity(m_keys);
    }
}

void GameStart::start() {
    // The layers are scaled before the loads are requested.
    m_game.enterInit();
    auto& esm = m_game.esm();
    const auto files =
        esm.entityCreator->createLoader({scenarioFile, levelFile(firstScene), levelFile(secondScene)}, std::nullopt,
                                        false, quorvent::assets::AssetsType::text, "start-files");
    // The files' own end, not the whole loading's: the module is parsed while the avatar's model still is.
    m_files = files->get<AssetsLoader>();
    m_files->completed.addOnce(this, &GameStart::onFilesLoaded);
    esm.modelLoaderFacto->create(
        quorvent::iso::model::ModelXmlData("avatar", "", "assets/Avatar/Avatar.zip", avatarModel), true);
}

void GameStart::onFilesLoaded() {
    // Cleared first, so the destructor does not reach for a load that has ended, whichever way
    // this method returns.
    m_files = nullptr;
    auto& esm = m_game.esm();
    if (!addScenario()) {
        return;
    }
    // Both scenes are created before the state changes, so a broken second scene stops the start
    // now and not when the player presses the key.
    for (const char* scene : {firstScene, secondScene}) {
        if (esm.entityCreator->createLevel(scene, levelFile(scene), false) == nullptr) {
            Monitoring::log(Criticality::critical, formatText("The scene {} cannot be played", inQuotes(scene)),
                            "init");
            return;
        }
    }
    m_game.states().changeState("game");
    const std::vector<std::string> projects = esm.scriptSystem->getAvailableScriptNames();
    if (projects.empty()) {
        Monitoring::log(Criticality::critical, "No scenario project to play", "init");
        return;
    }
    // Only the first available project is played. Its success callback carries the chain on to
    // onProjectReady(); the failure callback just logs the reason.
    esm.scriptSystem->changeProject(
        projects.front(), firstScene, [this] { onProjectReady(); },
        [](const std::string& reason) {
            Monitoring::log(Criticality::critical, "Script failed at changeProject because : " + reason, "script");
        },
        true);
}

// False means that the text was not loaded or held no project; either way the reason is already
// logged and nothing has been added to the engine.
bool GameStart::addScenario() {
    const auto text = quorvent::assets::Assets::global().getRawText(scenarioFile);
    if (!text) {
        Monitoring::log(Criticality::critical, formatText("No scenario: {} was not loaded", inQuotes(scenarioFile)),
                        "init");
        return false;
    }
    const auto projects = quorvent::standard::scripts::parser::ScenarioReader::read(*text, scenarioFile);
    if (projects.empty()) {
        Monitoring::log(Criticality::critical, formatText("No project in the scenario {}", inQuotes(scenarioFile)),
                        "init");
        return false;
    }
    // One entity for the file; a later project replaces an earlier one.
    auto holder = std::make_shared<quorvent::core::entity::Entity>(scenarioFile);
    for (const auto& project : projects) {
        holder->add(project);
    }
    // Added once it holds its projects, so the engine receives a complete entity.
    m_game.engine().addEntity(holder);
    return true;
}

void GameStart::onProjectReady() {
    auto& esm = m_game.esm();
    // The avatar comes before the module and the first scene; without it neither is started and
    // the key is not installed.
    if (esm.entityCreator->createAvatar(avatarModel) == nullptr) {
        Monitoring::log(Criticality::critical, "The avatar cannot be made", "init");
        return;
    }
    m_keys = std::make_shared<quorvent::core::entity::Entity>("scene-keys");
    m_keys->add(quorvent::standard::input::components::KeyboardInput::create(sceneKey(), [this] { onSceneKey(); }));
    m_game.engine().addEntity(m_keys);
    // Subscribed before goToScene(), so that the first scene's signal is not missed.
    esm.sceneSystem->sceneReady.add(this, &GameStart::onSceneReady);
    esm.scriptSystem->getCurrentProject()->startModule();
    esm.sceneSystem->goToScene(std::string(firstScene));
}

void GameStart::onSceneReady(const std::string& scene) {
    // Set again for each scene that becomes ready, which lets the scene key work once more.
    m_playing = true;
    Monitoring::log(Criticality::info, formatText("Playing in the scene {}", inQuotes(scene)), "init");
}

void GameStart::onSceneKey() {
    auto& scenes = *m_game.esm().sceneSystem;
    // Once per scene: the module starts on the loading's completion, which a scene already there never brings.
    if (!m_playing || (scenes.currentScene() != nullptr && scenes.currentScene()->name == secondScene)) {
        return;
    }
    // Stays false until onSceneReady(), so a second press during the change is ignored. After the
    // change m_playing is true again, but the current scene is then secondScene and the test above
    // still returns.
    m_playing = false;
    m_game.esm().changeScene(secondScene);
}
