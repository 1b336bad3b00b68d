#include "game/Application.h"

#include "game/util/ExternalConfiguration.h"
#include "platform/ecma/FormatText.h"
#include "platform/ui/Keyboard.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/AssetsType.h"
#include "quorvent/assets/storage/impl/MobileProtocol.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/fsm/engine/EngineStateMachine.h"
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/composition/utils/ComposerProvider.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelComponentFactory.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/model/ModelXmlData.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "quorvent/standard/input/components/KeyboardInput.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/standard/layer/utils/resizer/DynamicWidthResizer.h"
#include "quorvent/standard/layer/utils/resizer/RatioResizer.h"
#include "quorvent/standard/loading/components/AssetsLoader.h"
#include "quorvent/standard/scripts/ScriptSystem.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/standard/scripts/parser/ScenarioReader.h"
#include "quorvent/tools/time/tick/FrameTickProvider.h"

#include <vector>

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

namespace {

std::string levelFile(const std::string& scene) {
    return "res/" + scene + ".level";
}

} // namespace

Application* Application::global = nullptr;

std::uint32_t Application::sceneKey() {
    return platform::ui::Keyboard::C;
}

Application::Application() {
    if (global == nullptr) {
        global = this;
    }
    initEngine();
}

Application::Application(RecordOnly) {
    if (global == nullptr) {
        global = this;
    }
}

// A test makes and drops several applications; the record must never name one that has gone.
Application::~Application() {
    if (m_engine != nullptr) {
        takeDownEngine();
    }
    if (global == this) {
        global = nullptr;
    }
}

void Application::takeDownEngine() {
    if (m_files != nullptr) {
        m_files->completed.remove(this, &Application::onNeededLoaded);
    }
    skerrowinEngine->sceneSystem->sceneReady.remove(this, &Application::onSceneReady);
    skerrowinEngine->layerSystem->postResizeSign.remove(this, &Application::onPostResize);
    // While the systems that serve them still exist: a project still parsing leaves the parsing and
    // progress systems as it goes.
    m_engine->removeAllEntities();
    // The assembly takes its systems down in its own order, once it holds the last share of their states.
    m_esm.reset();
    skerrowinEngine.reset();
}

void Application::initEngine() {
    using namespace quorvent;
    Monitoring::log(Criticality::info, "====== Init engine =====", "init");
    m_engine = std::make_unique<core::Engine>();
    auto ticks = std::make_shared<tools::time::tick::FrameTickProvider>();
    m_tickEngine = ticks;
    auto models = std::make_shared<iso::model::ModelLibrary>();
    skerrowinCreator = std::make_shared<iso::factory::EntityCreator>(
        m_engine.get(), std::make_shared<iso::model::ModelComponentFactory>(
                            models, std::make_shared<iso::composition::utils::ComposerProvider>()));
    skerrowinEngine = std::make_shared<iso::IsoEsm>(m_engine.get(), &assets::Assets::global());
    auto& esm = *skerrowinEngine;
    esm.setModelLib(models);
    esm.setEntityCreator(skerrowinCreator);
    esm.setTickProvider(ticks);
    esm.setStorageProtocol(std::make_shared<assets::storage::impl::MobileProtocol>());
    esm.create();
    esm.cam->setSize(screenUtilityWidth, screenUtilityHeigth);
    esm.cam->centerOn(screenUtilityWidth / 2, screenUtilityHeigth / 2, true);
    m_loadingScreen = std::make_shared<gui::loadingscreen::TextLoadingScreen>(0x000000, 0.8, 0xFFFFFF);
    m_loadingScreen->init(screenUtilityWidthLarge, screenUtilityHeigth);
    esm.setLoadingScreen(m_loadingScreen);
    m_esm = esm.get();
    // The engine is not updating: the state changes, and onEngineInit runs, before goToState returns.
    m_esm->stateChanged.addOnce(this, &Application::onEngineInit);
    m_esm->goToState("init");
}

void Application::onEngineInit(const std::string& state) {
    if (state != "init") {
        Monitoring::log(Criticality::critical, "initLayerScaling can be only call after the init state", "init");
    }
    initLayerScalingAndVersion();
    // The launch may name the scenario: the files are asked for once the platform's files are read.
    externalConfig = std::make_shared<util::ExternalConfiguration>();
    externalConfig->init([this] { loadNeededFiles(); });
}

void Application::initLayerScalingAndVersion() {
    using namespace quorvent::standard::layer;
    Monitoring::log(Criticality::info, "===== configure layer comportement =====", "init");
    auto& layers = *skerrowinEngine->layerSystem;
    layers.showMaskLayer(screenUtilityWidthLarge, screenUtilityHeigth, 0x000000);
    for (const auto& layer : layers.getall()) {
        layer->setUtilitySize(screenUtilityWidth, screenUtilityHeigth);
        if (layer->name == "popuplayer") {
            layer->setResizer(std::make_shared<utils::resizer::RatioResizer>(layer));
        } else {
            layer->setResizer(std::make_shared<utils::resizer::DynamicWidthResizer>(
                layer, screenUtilityHeigth, screenUtilityWidth, screenUtilityWidthLarge));
        }
        layer->setAnchor(utils::Anchor::center());
        layer->setPivot(utils::Anchor::center());
    }
    layers.postResizeSign.add(this, &Application::onPostResize);
    layers.forceResize();
}

void Application::onPostResize() {
    const auto scene = skerrowinEngine->layerSystem->get(quorvent::standard::layer::DefaultLayer::sceneLayer);
    if (scene == nullptr || !scene->utilityWidth || !scene->utilityHeight) {
        return;
    }
    m_loadingScreen->setViewport(screenUtilityHeigth * *scene->utilityWidth / *scene->utilityHeight,
                                 screenUtilityHeigth);
}

void Application::loadNeededFiles() {
    Monitoring::log(Criticality::info, "===== Load needed files =====", "assets");
    const auto* parameters = quorvent::standard::file::configuration::Parameters::global();
    m_scenarioFile =
        (parameters != nullptr ? parameters->getValue("default-scp-file") : std::nullopt).value_or(scenarioFile);
    const auto files =
        skerrowinCreator->createLoader({m_scenarioFile, levelFile(firstScene), levelFile(secondScene)}, std::nullopt,
                                       false, quorvent::assets::AssetsType::text, "start-files");
    // The files' own end, not the whole loading's: the module is parsed while the avatar's model still is.
    m_files = files->get<quorvent::standard::loading::components::AssetsLoader>();
    m_files->completed.addOnce(this, &Application::onNeededLoaded);
    saveModel();
}

void Application::saveModel() {
    skerrowinEngine->modelLoaderFacto->create(
        quorvent::iso::model::ModelXmlData("avatar", "", "assets/Avatar/Avatar.zip", avatarModel), true);
}

void Application::onNeededLoaded() {
    m_files = nullptr;
    Monitoring::log(Criticality::info, "===== needed files loaded =====", "assets");
    // Asked for during an update: the state changes once the update completes.
    m_esm->stateChanged.addOnce(this, &Application::onGameReady);
    m_esm->goToState("game");
}

void Application::onGameReady(const std::string& state) {
    Monitoring::log(Criticality::info, "====== Game ready, engine at state : " + state + " ======", "game");
    createLevels();
    prepareScenario(m_scenarioFile);
}

void Application::createLevels() {
    for (const char* scene : {firstScene, secondScene}) {
        if (skerrowinCreator->createLevel(scene, levelFile(scene), false) == nullptr) {
            Monitoring::log(Criticality::critical, formatText("The scene {} cannot be played", inQuotes(scene)),
                            "init");
        }
    }
}

void Application::prepareScenario(const std::string& file, std::optional<std::string> level) {
    if (!addScenario(file)) {
        return;
    }
    auto& scripts = *skerrowinEngine->scriptSystem;
    const std::vector<std::string> projects = scripts.getAvailableScriptNames();
    if (projects.empty()) {
        Monitoring::log(Criticality::critical, "No scenario project to play", "init");
        return;
    }
    scripts.changeProject(
        projects.front(), level.value_or(firstScene), [this] { onScriptReady(); },
        [this](const std::string& reason) { onScriptError(reason); }, true);
}

bool Application::addScenario(const std::string& file) {
    const auto text = quorvent::assets::Assets::global().getRawText(file);
    if (!text) {
        Monitoring::log(Criticality::critical, formatText("No scenario: {} was not loaded", inQuotes(file)), "init");
        return false;
    }
    const auto projects = quorvent::standard::scripts::parser::ScenarioReader::read(*text, file);
    if (projects.empty()) {
        Monitoring::log(Criticality::critical, formatText("No project in the scenario {}", inQuotes(file)), "init");
        return false;
    }
    // One entity for the file; a later project replaces an earlier one.
    auto holder = std::make_shared<quorvent::core::entity::Entity>(file);
    for (const auto& project : projects) {
        holder->add(project);
    }
    m_engine->addEntity(holder);
    return true;
}

void Application::onScriptError(const std::string& reason) {
    Monitoring::log(Criticality::critical, "Script failed at changeProject because : " + reason, "script");
}

void Application::onScriptReady() {
    Monitoring::log(Criticality::info, "===== script ready =====", "init");
    if (createAvatarEntity()) {
        externalConfig->updateExterns();
        launchScenario();
    }
}

bool Application::createAvatarEntity() {
    avatar = skerrowinCreator->createAvatar(avatarModel);
    if (avatar == nullptr) {
        Monitoring::log(Criticality::critical, "The avatar cannot be made", "init");
        return false;
    }
    return true;
}

void Application::launchScenario() {
    auto& esm = *skerrowinEngine;
    m_keys = std::make_shared<quorvent::core::entity::Entity>("scene-keys");
    m_keys->add(quorvent::standard::input::components::KeyboardInput::create(sceneKey(), [this] { onSceneKey(); }));
    m_engine->addEntity(m_keys);
    esm.sceneSystem->sceneReady.add(this, &Application::onSceneReady);
    esm.scriptSystem->getCurrentProject()->startModule();
    esm.sceneSystem->goToScene(std::string(firstScene));
}

void Application::onSceneReady(const std::string& scene) {
    m_playing = true;
    Monitoring::log(Criticality::info, formatText("Playing in the scene {}", inQuotes(scene)), "init");
}

void Application::onSceneKey() {
    auto& scenes = *skerrowinEngine->sceneSystem;
    // Once per scene: the module starts on the loading's completion, which a scene already there never brings.
    if (!m_playing || (scenes.currentScene() != nullptr && scenes.currentScene()->name == secondScene)) {
        return;
    }
    m_playing = false;
    skerrowinEngine->changeScene(secondScene);
}
