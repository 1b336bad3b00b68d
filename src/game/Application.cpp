/*
 * Starts the game as a chain of callbacks: each waiting step connects the next to a signal or
 * hands it over as a callback, and returns. The chain goes from engine to configuration, tracker,
 * files, scenario and avatar, and a step that finds its input missing ends it through stopStart.
 * Steps share their results through the application's fields, so a step may use only what an
 * earlier one has filled. Once a scene is entered, addAvatar places the avatar and leaves the
 * camera to placeCamera at the end of the update. The zoom limits are then worked out again at
 * each resize, and taking the engine down disconnects what the chain attached.
 */
#include "game/Application.h"

#include "game/MachineSettings.h"
#include "game/hud/HudSystem.h"
#include "game/hud/components/HudElement.h"
#include "game/hud/components/impl/CoordHud.h"
#include "game/hud/components/impl/InventoryHud.h"
#include "game/item/Inventory.h"
#include "game/item/ItemLibrary.h"
#include "game/tracker/type/Completable.h"
#include "game/tracker/type/CompletableTracker.h"
#include "game/ui/TextsPopUp.h"
#include "game/util/CallbackData.h"
#include "game/util/ExternalConfiguration.h"
#include "game/util/GPS.h"
#include "game/util/Hack.h"
#include "game/util/PermissionManager.h"
#include "game/util/SkerrowinEntityCreator.h"
#include "game/util/SkerrowinTracker.h"
#include "platform/HostParameters.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/desktop/SystemIdleMode.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/JsonStringify.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Keyboard.h"
#include "platform/utils/SourceText.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/AssetsType.h"
#include "quorvent/assets/factory/LoaderFactory.h"
#include "quorvent/assets/storage/impl/MobileProtocol.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/fsm/engine/EngineStateMachine.h"
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/iso/animation/utils/Animation.h"
#include "quorvent/iso/composition/utils/ComposerProvider.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/misc/FollowSystem.h"
#include "quorvent/iso/misc/components/Follow.h"
#include "quorvent/iso/model/ModelComponentFactory.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/model/ModelXmlData.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/iso/render/RenderSystem.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/camera/MovementMode.h"
#include "quorvent/standard/camera/ZoomMode.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "quorvent/standard/graph/core/GraphManager.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/standard/layer/utils/resizer/DynamicWidthResizer.h"
#include "quorvent/standard/layer/utils/resizer/RatioResizer.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/standard/loading/components/AssetsLoader.h"
#include "quorvent/standard/loading/components/Progress.h"
#include "quorvent/standard/scripts/ScriptSystem.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/standard/scripts/parser/ScenarioReader.h"
#include "quorvent/tools/container/Pool.h"
#include "quorvent/tools/math/Point.h"
#include "quorvent/tools/math/Rectangle.h"
#include "quorvent/tools/time/tick/FrameTickProvider.h"

#include <algorithm>
#include <vector>

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::standard::file::configuration::Parameters;

namespace {

// None both for a missing key and before the global parameters exist, so a caller can't tell the
// two apart.
std::optional<std::string> configValue(std::string_view key) {
    const Parameters* parameters = Parameters::global();
    return parameters != nullptr ? parameters->getValue(key) : std::nullopt;
}

// The text between the separators, empty pieces included.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // For "a,,b" the commas at 1 and 2 give "a" and "", and the start ends at 3.
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // The rest after the last comma is kept even when empty: "a," gives "a" and "", and an empty
    // text gives one empty piece rather than none.
    pieces.push_back(text.substr(start));
    return pieces;
}

// Zooms closer than this are the same.
constexpr double zoomSlack = 1e-9;
// The most the camera zooms in a scene, unless the scenario fixes more.
constexpr double mostZoom = 2;

// The least zoom at which the camera's view is neither wider nor taller than its limits, so that the scene fills
// the frame whatever its shape; at most `most`.
double leastZoom(const quorvent::standard::camera::Camera& camera, double most) {
    // With a view of 800 by 600 and limits of 1000 by 500, the height asks for 600 / 500 = 1.2 and
    // the width for 800 / 1000 = 0.8. The larger, 1.2, is the answer, as at 0.8 the view would be
    // taller than the limits.
    const auto& limits = camera.getLimits();
    const auto& view = camera.getSize();
    double least = 0;
    // A side without extent sets no demand; dividing by it would give no usable zoom.
    if (limits.height > 0) {
        least = view.y / limits.height;
    }
    if (limits.width > 0) {
        least = std::max(least, view.x / limits.width);
    }
    // None (0) for a scene without pictures.
    return std::min(least, most);
}

} // namespace

Application* Application::global = nullptr;

Application::Application() {
    // The record is set before the engine is made, because part of the start-up runs inside
    // initEngine and code reached from there may read it.
    if (global == nullptr) {
        global = this;
    }
    initEngine();
    if (auto* native = platform::desktop::NativeApplication::nativeApplication()) {
        native->setSystemIdleMode(platform::desktop::SystemIdleMode::KEEP_AWAKE);
    }
}

// m_engine stays null here, which is how the destructor knows there is nothing to take down.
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
    // An application that was not the first leaves the record of the first alone.
    if (global == this) {
        global = nullptr;
    }
}

// Needs skerrowinEngine, which initEngine makes along with m_engine. It may run at whatever point
// the start-up has reached, so the fields that later steps fill are tested before use.
void Application::takeDownEngine() {
    auto& esm = *skerrowinEngine;
    // The scenario reaches everything below: it goes first, so that nothing still pending (a scene change, a
    // load, an entity leaving) runs any of it while the rest goes.
    esm.scriptSystem->endProject();
    // These handlers were added for one call and may have run already; they are removed without
    // asking how far the chain came.
    esm.progressSystem->completed.remove(this, &Application::initParams);
    esm.progressSystem->completed.remove(this, &Application::onNeededLoaded);
    esm.layerSystem->postResizeSign.remove(this, &Application::onPostResize);
    if (tracker != nullptr) {
        tracker->ready.remove(this, &Application::onTrackerReady);
    }
    // Set by launchScenario, so there is no listener to remove when the start-up ended before it.
    if (auto* stage = m_keyStage.get()) {
        stage->removeEventListener(platform::events::KeyboardEvent::KEY_DOWN, {this, &Application::onKeyDown});
    }
    // This system and the HUD's exist from onGameReady on. They were added to the engine directly
    // by this class, so they are removed here and not left to the assembly.
    if (followSystem != nullptr) {
        m_engine->removeSystem(*followSystem);
    }
    if (hud != nullptr) {
        m_engine->removeSystem(*hud);
    }
    // While the systems that serve them still exist: a project still parsing leaves the parsing and
    // progress systems as it goes.
    m_engine->removeAllEntities();
    // The assembly takes its systems down in its own order, once it holds the last share of their states.
    m_esm.reset();
    // The assembly was given a plain pointer to m_engine, so it is released while the engine still
    // exists; the engine itself goes with the members.
    skerrowinEngine.reset();
}

void Application::initEngine() {
    using namespace quorvent;
    Monitoring::log(Criticality::info, "====== Init engine =====", "init");
    m_engine = std::make_unique<core::Engine>();
    auto ticks = std::make_shared<tools::time::tick::FrameTickProvider>();
    m_tickEngine = ticks;
    // One model library is shared: the component factory behind the creator and the engine
    // assembly must see the same models, or a model loaded by one would be unknown to the other.
    auto models = std::make_shared<iso::model::ModelLibrary>();
    skerrowinCreator = std::make_shared<util::SkerrowinEntityCreator>(
        m_engine.get(), std::make_shared<iso::model::ModelComponentFactory>(
                            models, std::make_shared<iso::composition::utils::ComposerProvider>()));
    skerrowinEngine = std::make_shared<iso::IsoEsm>(m_engine.get(), &assets::Assets::global());
    auto& esm = *skerrowinEngine;
    // The library, creator, tick provider and storage are handed over before create(), which
    // assembles the engine with them. The camera is used only after that call.
    esm.setModelLib(models);
    esm.setEntityCreator(skerrowinCreator);
    esm.setTickProvider(ticks);
    esm.setStorageProtocol(std::make_shared<assets::storage::impl::MobileProtocol>());
    esm.create();
    esm.cam->setSize(screenUtilityWidth, screenUtilityHeigth);
    esm.cam->setZoomBehaviour(standard::camera::ZoomMode::instantZoom, 0);
    esm.cam->setMovementBehaviour(standard::camera::MovementMode::instant, 0);
    // Kept in a field as well as given to the assembly, since onPostResize changes its viewport
    // later.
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
    skerrowinEngine->renderSystem->clearEachFrame = true;
    initLayerScalingAndVersion();
}

void Application::initLayerScalingAndVersion() {
    using namespace quorvent::standard::layer;
    Monitoring::log(Criticality::info, "===== configure layer comportement =====", "init");
    auto& layers = *skerrowinEngine->layerSystem;
    // Made before the loop over all layers below, so that these two get their size, resizer and
    // anchors there like the others.
    for (const auto& [name, priority] : {std::pair{hudLayer, 12}, std::pair{ui::TextsPopUp::layerName, 14}}) {
        layers.create(name, priority, {.utilityWidth = screenUtilityWidth, .utilityHeight = screenUtilityHeigth});
    }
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
    // Connected before the forced resize, so that the first sizing can already reach onPostResize
    // and give the camera its width.
    layers.postResizeSign.add(this, &Application::onPostResize);
    layers.forceResize();
    // Must exist before the permission is asked: a granted answer leads to initGPS, which uses it
    // without a test, and the answer may come during the call.
    gps = std::make_shared<util::GPS>();
    // The manager is held in a field so that it is still there when the answer comes after this
    // method has returned.
    m_permissions = std::make_unique<util::PermissionManager>([this](bool granted) { onPermission(granted); });
    m_permissions->askPermission();
}

void Application::onPostResize() {
    const auto scene = skerrowinEngine->layerSystem->get(quorvent::standard::layer::DefaultLayer::sceneLayer);
    // A resize can come while the scene layer has no design size yet; the division below needs
    // both sides, so the camera then keeps its earlier size.
    if (scene == nullptr || !scene->utilityWidth || !scene->utilityHeight || skerrowinEngine->cam == nullptr) {
        return;
    }
    // The height stays 600 and the width follows the layer's shape: a layer of 1067 by 600 gives
    // 1067, one of 900 by 450 gives 600 * 900 / 450 = 1200.
    const double width = screenUtilityHeigth * *scene->utilityWidth / *scene->utilityHeight;
    auto& camera = *skerrowinEngine->cam;
    camera.setSize(width, screenUtilityHeigth);
    m_loadingScreen->setViewport(width, screenUtilityHeigth);
    // The least zoom depends on the view's size just set, so it is worked out again; without
    // limits in use there is nothing to fill.
    if (camera.useLimits()) {
        fitZoomLimits();
    }
}

void Application::setZoomLimits(double least, double most) {
    // The limits are kept as asked for, not as raised. Otherwise a narrow frame that raised them
    // once would hold them up after the frame had changed back.
    m_zoomLimits = {least, most};
    fitZoomLimits();
}

void Application::fitZoomLimits() {
    auto& camera = *skerrowinEngine->cam;
    // Read before the limits change, since the test at the end compares the zoom with the old
    // least.
    const double before = camera.getZoomMin();
    const double fill = leastZoom(camera, mostZoom);
    // Both ends are raised, so that the most never falls below the fill. With a fill of 1.2,
    // wanted limits of 0.1 and 2 become 1.2 and 2, and limits of 0.5 and 1 become 1.2 and 1.2.
    camera.setZoomScaleLimits(std::max(m_zoomLimits.first, fill), std::max(m_zoomLimits.second, fill));
    // A zoom held at the least follows it; any other stays, within the new limits.
    const double zoom = camera.getTargetZoomScale();
    // If the least goes from 1.2 to 0.9, a zoom of 1.2 becomes 0.9 and the scene still just fills
    // the frame, while a zoom of 1.5 stays 1.5.
    camera.setZoomScale(zoom <= before + zoomSlack ? camera.getZoomMin() : zoom, true);
}

std::optional<platform::geom::Rectangle> Application::sceneFrame() const {
    // An application made with RecordOnly has no engine at all, so it has no frame either.
    if (skerrowinEngine == nullptr || skerrowinEngine->layerSystem == nullptr) {
        return std::nullopt;
    }
    const auto scene = skerrowinEngine->layerSystem->get(quorvent::standard::layer::DefaultLayer::sceneLayer);
    if (scene == nullptr || scene->layer == nullptr || !scene->utilityWidth || !scene->utilityHeight) {
        return std::nullopt;
    }
    return platform::geom::Rectangle(scene->layer->x(), scene->layer->y(), *scene->utilityWidth, *scene->utilityHeight);
}

// A refusal ends the chain here: the game exits where there is a native application, and in either
// case no configuration is loaded.
void Application::onPermission(bool granted) {
    if (!granted) {
        if (auto* native = platform::desktop::NativeApplication::nativeApplication()) {
            native->exit(0);
        }
        return;
    }
    initGPS();
}

void Application::initGPS() {
    gps->init([this] { loadConfigFile(); });
}

void Application::loadConfigFile() {
    using namespace quorvent::standard::loading::components;
    Monitoring::log(Criticality::info, "===== prepare & load config files =====", "init");
    const auto& host = platform::HostParameters::get();
    // A path given by the host takes the place of the built-in one. The choice is kept in
    // m_configPath because initParams fetches the text by the same path and messages name it.
    const auto given = host.find("configPath");
    m_configPath = given != host.end() ? given->second : configFile;
    m_loadingEntity = quorvent::tools::container::Pool::get<quorvent::core::entity::Entity>();
    m_loadingEntity->init("loadingEntity");
    m_loadingEntity->add(std::make_shared<AssetsLoader>(std::vector<std::string>{m_configPath},
                                                        &quorvent::assets::Assets::global(), std::nullopt, false));
    auto progress = quorvent::tools::container::Pool::get<Progress>();
    progress->init(1, true);
    m_loadingEntity->add(progress);
    // Connected before the entity enters the engine, as that is what sets the load going, and its
    // end must find initParams waiting.
    skerrowinEngine->progressSystem->completed.addOnce(this, &Application::initParams);
    m_engine->addEntity(m_loadingEntity);
}

void Application::initParams() {
    Monitoring::log(Criticality::info, "===== init params =====", "init");
    m_loadingEntity = nullptr;
    const auto text = quorvent::assets::Assets::global().getRawText(m_configPath);
    // The global parameters outlive an application, so a later one in the same process fills the
    // existing object again. There, a file without text is read as empty text.
    if (Parameters* parameters = Parameters::global()) {
        parameters->init(text.value_or(""), m_configPath);
    } else {
        Parameters::initGlobal(text, m_configPath);
    }
    // Applied over the file's values and before the first of them is looked up, so that the steps
    // below see the machine's settings.
    MachineSettings::current().applyTo(*Parameters::global());
    // Set before loadNeededFiles creates its loaders, which is when the base address starts to
    // matter.
    if (const auto base = configValue("base-url")) {
        skerrowinEngine->loaderFactory->setBaseUrl(*base);
    }
    externalConfig = std::make_shared<util::ExternalConfiguration>();
    externalConfig->init([this] { externalConfigLoaded(); });
}

void Application::externalConfigLoaded() {
    tracker = std::make_shared<util::SkerrowinTracker>();
    // Connected before init(), so that an answer given during that call isn't lost.
    tracker->ready.addOnce(this, &Application::onTrackerReady);
    tracker->init();
    // The files don't wait for the tracker: its answer may come at a later point of the start-up,
    // or not at all, and the game goes on.
    loadNeededFiles();
}

void Application::onTrackerReady(bool ready) {
    if (!ready) {
        return;
    }
    // Without data from an outside launch there is nobody to log in as, so the tracker is told to
    // go on without a login.
    if (externalConfig == nullptr || externalConfig->callbackData == nullptr) {
        tracker->withoutLogin();
        return;
    }
    const auto& callback = *externalConfig->callbackData;
    tracker->lazyConnect(callback.accessToken, callback.trackingCode,
                         [](const nlohmann::ordered_json& data, bool success) { testTrackerCB(data, success); });
}

void Application::testTrackerCB(const nlohmann::ordered_json& data, bool success) {
    Monitoring::log(Criticality::info,
                    formatText("tracker connected and started callback => success : {}, data : {}", success,
                               platform::ecma::jsonStringify(data)),
                    "tracker");
}

void Application::loadNeededFiles() {
    Monitoring::log(Criticality::info, "===== Load needed files =====", "assets");
    const auto scenario = configValue("default-scp-file");
    // Checked before anything is connected or loaded, so that a configuration without a scenario
    // stops at once with its own message.
    if (!scenario) {
        stopStart(formatText("The configuration {} names no scenario (\"default-scp-file\")", inQuotes(m_configPath)));
        return;
    }
    // Added once for both loaders and before either is created, so that onNeededLoaded can't miss
    // the end of the load.
    skerrowinEngine->progressSystem->completed.addOnce(this, &Application::onNeededLoaded);
    if (const auto needed = configValue("needed-files")) {
        skerrowinCreator->createLoader(splitAtCommas(*needed), std::nullopt, true, std::nullopt);
    }
    // Loaded as text because prepareScenario later fetches it as raw text under this same name.
    skerrowinCreator->createLoader({*scenario}, configValue("base-url-scp"), false, quorvent::assets::AssetsType::text,
                                   "loading-scenario");
}

void Application::onNeededLoaded() {
    Monitoring::log(Criticality::info, "===== needed files loaded =====", "assets");
    // Asked for during an update: the state changes once the update completes.
    m_esm->stateChanged.addOnce(this, &Application::onGameReady);
    m_esm->goToState("game");
}

void Application::onGameReady(const std::string& state) {
    Monitoring::log(Criticality::info, formatText("====== Game ready, engine at state : {} ======", state), "game");
    auto& esm = *skerrowinEngine;
    // Holds until the first placeCamera, which sets limits from the scene's own size.
    esm.cam->setZoomScaleLimits(esm.cam->getZoomMin(), 1.3);
    followSystem = std::make_shared<quorvent::iso::misc::FollowSystem>();
    m_engine->addSystem(*followSystem, 41);
    hud = std::make_shared<hud::HudSystem>(esm.layerSystem->get(hudLayer));
    m_engine->addSystem(*hud, 80);
    const std::string scenario = configValue("default-scp-file").value_or("");
    // The name is copied into the callback, which runs after this method has returned. It is
    // connected before saveModel starts the avatar's load, whose end carries the chain on to the
    // scenario.
    esm.progressSystem->completed.addOnce([this, scenario] { prepareScenario(scenario); });
    saveModel();
    initInventory();
}

void Application::saveModel() {
    // The last name is the one createAvatarEntity asks for, so the two must stay the same.
    skerrowinEngine->modelLoaderFacto->create(quorvent::iso::model::ModelXmlData("avatar", "", avatarFile, avatarModel),
                                              true);
}

void Application::initInventory() {
    itemLib = std::make_shared<item::ItemLibrary>();
    inventory = std::make_shared<item::Inventory>();
    auto entity = std::make_shared<quorvent::core::entity::Entity>("inventoryHudEnt");
    // The button shares the inventory with the field, so what the game adds there is what the
    // player sees.
    entity->add<hud::components::HudElement>(
        std::make_shared<hud::components::impl::InventoryHud>(inventory, skerrowinEngine->popupSystem));
    m_engine->addEntity(entity);
}

void Application::prepareScenario(const std::string& file, std::optional<std::string> level) {
    const auto text = quorvent::assets::Assets::global().getRawText(file);
    if (!text) {
        stopStart(formatText("The scenario {} could not be loaded", inQuotes(file)));
        return;
    }
    std::string problem;
    // The reader reports through the last argument and may still return projects along with a
    // problem, so the text is tested and not the list.
    const auto projects = quorvent::standard::scripts::parser::ScenarioReader::read(*text, file, nullptr, &problem);
    // Played in part, a scenario cut short would go on into a black screen with nothing to say why.
    if (!problem.empty()) {
        stopStart(formatText("The scenario {} {}", inQuotes(file), problem));
        return;
    }
    // One entity for the file, which holds one component per class: the last project is the one kept.
    auto holder = quorvent::tools::container::Pool::get<quorvent::core::entity::Entity>();
    holder->init(file);
    for (const auto& project : projects) {
        holder->add(project);
    }
    m_engine->addEntity(holder);
    auto& scripts = *skerrowinEngine->scriptSystem;
    // Asked for after the holder has entered the engine, as the script system learns of the
    // projects through it.
    const std::vector<std::string> names = scripts.getAvailableScriptNames();
    if (names.empty()) {
        stopStart(formatText("The scenario {} holds no project that can be played", inQuotes(file)));
        return;
    }
    // Plays the first available project, from the given level or else the start module. The file
    // name is copied for the error callback, which may run after this call.
    scripts.changeProject(
        names.front(), level.value_or(startModule), [this] { onScriptReady(); },
        [this, file](const std::string& reason) { onScriptError(file, reason); }, true);
}

void Application::onScriptError(const std::string& file, const std::string& reason) {
    stopStart(formatText("The scenario {} cannot be played: {}", inQuotes(file), reason));
}

void Application::onScriptReady() {
    Monitoring::log(Criticality::info, "===== script ready =====", "init");
    // The avatar must exist before the scenario starts: addAvatar, which the scenario's actions
    // call, places nothing without one.
    createAvatarEntity();
    externalConfig->updateExterns();
    launchScenario();
}

void Application::createAvatarEntity() {
    using namespace quorvent;
    const bool linked = skerrowinCreator->autoLinkToEngine;
    // Keeps the creator from adding the avatar to the engine now. If it were there already,
    // addAvatar would take it as placed and skip its position, scale and animation. The creator's
    // setting is put back right after.
    skerrowinCreator->autoLinkToEngine = false;
    avatar = skerrowinCreator->createAvatar(avatarModel);
    skerrowinCreator->autoLinkToEngine = linked;
    // A separate entity that follows the avatar at an offset; the camera follows this one, so it
    // frames a point beside the avatar's own position.
    avatarCamTarget = tools::container::Pool::get<core::entity::Entity>();
    avatarCamTarget->init("Avatar-cam-target");
    avatarCamTarget->add(std::make_shared<standard::components::Position2d>(0, 0, 0));
    avatarCamTarget->add(
        std::make_shared<iso::misc::components::Follow>(avatar->get<standard::components::Position2d>(), nullptr,
                                                        avatar->get<standard::components::Display>(), 0, -120, 1));
}

void Application::launchScenario() {
    if (tracker != nullptr) {
        tracker->completable.initialized(gameId, tracker::type::Completable::game);
    }
    if (auto* stage = this->stage()) {
        // The stage is remembered so that takeDownEngine can remove the listener from the same
        // object.
        m_keyStage = platform::events::WatchedPtr<platform::display::DisplayObjectContainer>(stage);
        stage->addEventListener(platform::events::KeyboardEvent::KEY_DOWN, {this, &Application::onKeyDown});
    }
    startCurrentModule();
}

void Application::startCurrentModule() {
    if (auto* project = skerrowinEngine->scriptSystem->getCurrentProject()) {
        project->startModule();
    }
    // Does nothing if the module has not entered a scene yet; as the module isn't marked then, a
    // later call still does the check.
    checkClickTargets();
}

void Application::checkClickTargets() {
    const auto* project = skerrowinEngine->scriptSystem->getCurrentProject();
    const auto* module = project != nullptr ? project->getCurrentModule() : nullptr;
    const auto& scene = skerrowinEngine->sceneSystem->currentScene();
    if (module == nullptr || !module->ready || scene == nullptr || module == m_clickTargetsChecked) {
        return;
    }
    // Marked only once a module and a scene are both there, and before the loop, so that its
    // warnings come once however often this is called.
    m_clickTargetsChecked = module;
    for (const auto& [entity, offset] : module->clickTargets()) {
        // The name is looked up in the whole engine, so an entity that doesn't come from the scene
        // also counts as found.
        if (m_engine->getEntity(entity) == nullptr) {
            Monitoring::log(Criticality::warning,
                            formatText("{}: the Click trigger waits for {}, which the scene {} does not hold; "
                                       "nothing answers a click there",
                                       project->source() != nullptr ? project->source()->where(offset)
                                                                    : std::string("The scenario"),
                                       inQuotes(entity), inQuotes(scene->name)),
                            "script");
        }
    }
}

void Application::onKeyDown(platform::events::KeyboardEvent& event) {
    if (event.keyCode != platform::ui::Keyboard::D) {
        return;
    }
    // Made at the first press and kept, so later presses add and remove the same entity.
    if (m_coordDebugEntity == nullptr) {
        m_coordDebugEntity = std::make_shared<quorvent::core::entity::Entity>("coords-debug");
        m_coordDebugEntity->add<hud::components::HudElement>(std::make_shared<hud::components::impl::CoordHud>());
    }
    // Whether the engine holds the entity is the only record of its being shown, so there is no
    // flag to keep in step.
    if (m_engine->getEntity("coords-debug") != nullptr) {
        m_engine->removeEntity(m_coordDebugEntity);
    } else {
        m_engine->addEntity(m_coordDebugEntity);
    }
}

void Application::addAvatar() {
    using namespace quorvent;
    // The scene's images are drawn from the next update on: its limits are known only then.
    m_cameraPlacement =
        quorvent::signals::ScopedConnection(m_engine->updateComplete, {this, &Application::placeCamera});
    // The connection above stands even when this returns early, so placeCamera still runs and
    // cameraPlaced is still sent to whoever waits for it.
    const auto& scene = skerrowinEngine->sceneSystem->currentScene();
    if (scene == nullptr || avatar == nullptr) {
        return;
    }
    const double avatarScale = util::Hack::getAvatarScaleByScene(scene->name);
    if (m_engine->getEntity(iso::factory::EntityCreator::defaultAvatarName) != nullptr) {
        Monitoring::log(Criticality::info, "Avatar already added to the current scene");
    } else {
        m_engine->addEntity(avatar);
        m_engine->addEntity(avatarCamTarget);
        const auto start = util::Hack::getStartPositionByScene(scene->name);
        // A scene without parameters gives depth 0, and one without graphs gives the avatar no
        // graph; neither stops the placement.
        const double depth = scene->params != nullptr ? scene->params->findDepth(start->x, start->y) : 0;
        const auto graph = scene->graphs != nullptr ? scene->graphs->getGraph("graph") : nullptr;
        iso::scene::components::Scene::refreshAvatar(*avatar, start->x, start->y, 0, avatarScale, avatarScale, depth,
                                                     graph);
        if (const auto animated = avatar->get<iso::animation::components::Animated>();
            animated != nullptr && animated->animation != nullptr) {
            animated->animation->play("Idle", true);
        }
        if (const auto path = avatar->get<iso::motion::components::Path>()) {
            // The speed shrinks with the avatar, so that its walk looks alike in every scene: at a
            // scale of 0.5 it is 0.5 * 250 = 125.
            path->moveSpeed = avatarScale * avatarSpeed;
            path->moveAnimation = "Walk";
            path->stopAnimation = "Idle";
        }
    }
    m_playing = true;
}

void Application::placeCamera() {
    using namespace quorvent;
    // Disconnected first, so that it runs once for each placement and not at the end of every
    // update.
    m_cameraPlacement.disconnect();
    const auto& scene = skerrowinEngine->sceneSystem->currentScene();
    if (scene != nullptr) {
        const double avatarScale = util::Hack::getAvatarScaleByScene(scene->name);
        auto& camera = *skerrowinEngine->cam;
        camera.follow(avatarCamTarget->get<standard::components::Position2d>(), 0, true);
        camera.setCameraBehaviour(true, true);
        const tools::math::Rectangle limits = scene->computeLimits();
        // The limits go in before the zoom limits, as the least zoom is worked out from them.
        camera.setLimitRect(limits);
        setZoomLimits(quorvent::standard::camera::Camera::m_minZoomDefault, mostZoom);
        const double sceneScale = util::Hack::getSceneScale(scene->name);
        // Comes last, since setting the limits may itself move the zoom. A scene scale of 0 means
        // none is given, and the zoom then undoes the avatar's scale: 1 / 0.8 = 1.25.
        camera.setZoomScale(sceneScale != 0 ? sceneScale : 1 / avatarScale, true);
    }
    // Sent even when there is no scene, so that what waits for the camera isn't held up for good.
    cameraPlaced.dispatch();
}

// Only reports: it doesn't unwind the caller, so each step that calls it must return by itself.
void Application::stopStart(const std::string& reason) {
    Monitoring::log(Criticality::critical, formatText("{}: the game cannot start.", reason), "init");
    showStartFailure(reason);
}

void Application::showStartFailure(const std::string& reason) {
    m_startFailure = reason;
    m_failureText = std::make_shared<platform::text::TextField>();
    m_failureText->setText(reason + ".\nThe game cannot start.");
    m_failureText->setTextColor(0xFFFFFF);
    // 800 - 80 = 720 wide from x = 40, which leaves 40 free on either side.
    m_failureText->setWidth(screenUtilityWidth - 80);
    m_failureText->setWordWrap(true);
    m_failureText->setX(40);
    m_failureText->setY(screenUtilityHeigth / 2);
    // Without the layer the text isn't shown, but the reason is already recorded for
    // startFailure().
    if (const auto layer = skerrowinEngine->layerSystem->get(ui::TextsPopUp::layerName)) {
        layer->layer->addChild(m_failureText);
    }
    // No further step will end the loading, so the loading screen is put away here and the message
    // stays in view.
    skerrowinEngine->progressSystem->showLoadingScreen(false);
}
