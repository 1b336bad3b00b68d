#pragma once

#include "game/hud/Fwd.h"
#include "game/item/Fwd.h"
#include "game/util/Fwd.h"
#include "platform/display/Sprite.h"
#include "platform/events/Fwd.h"
#include "platform/events/WatchedPtr.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/Fwd.h"
#include "quorvent/core/Fwd.h"
#include "quorvent/core/entity/Fwd.h"
#include "quorvent/core/fsm/engine/Fwd.h"
#include "quorvent/gui/loadingscreen/Fwd.h"
#include "quorvent/iso/Fwd.h"
#include "quorvent/iso/factory/Fwd.h"
#include "quorvent/iso/misc/Fwd.h"
#include "quorvent/signals/ScopedConnection.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/tools/time/tick/Fwd.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The one object that lives for the whole run: the game's script actions, screens, trackers and web views
// reach the engine and the game's state through Application::global. The start-up fills the fields once;
// a field read before its step gives null. The header names the game's types only ahead, so any package of
// the game may include it.
//
// Making one runs the start-up as a chain of steps, each resumed by a platform answer or an engine signal:
// the engine is assembled and enters "init" (screen layers, the location service, the file-system
// permission), the configuration file is read, the tracker is created, the needed files and the scenario
// file are loaded, the engine enters "game" (follow system, the avatar's model, items and inventory), the
// scenario is parsed and its module "SecurityGate" started once the avatar exists. The scenario reaches its
// first scene through its own actions, which place the avatar with addAvatar. A start that cannot go on
// (no scenario named, loaded or readable) says why on screen and in the log.
class Application : public platform::display::Sprite {
    // Declared first, so it goes last: everything of the run is made over it.
    std::unique_ptr<quorvent::core::Engine> m_engine;

public:
    // The first application made; null before it, and a later one leaves it as it is.
    static Application* global;

    static constexpr double screenUtilityWidth = 800;
    static constexpr double screenUtilityHeigth = 600;
    static constexpr double screenUtilityWidthLarge = 1067;
    static constexpr double avatarSpeed = 250;

    static constexpr const char* configFile = "config/config.cfg";
    static constexpr const char* startModule = "SecurityGate";
    static constexpr const char* avatarModel = "avatar-model";
    static constexpr const char* avatarFile = "assets/Avatar/Avatar.zip";
    static constexpr const char* gameId = "Game/SkerrowinQuorvent";
    static constexpr const char* hudLayer = "hudLayer";

    Application();
    // Only the record, for the parts of the game that read it: no engine is made and nothing starts.
    struct RecordOnly {};
    explicit Application(RecordOnly);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application() override;

    // Whether the avatar has been placed in a scene.
    [[nodiscard]] bool playing() const { return m_playing; }
    // Why the start stopped; none while it goes on or once it has succeeded.
    [[nodiscard]] const std::optional<std::string>& startFailure() const { return m_startFailure; }

    // The start cannot go on: the reason in the log (critical) and on screen; the run then ends as a failure.
    void stopStart(const std::string& reason);
    // Runs the current module's Start trigger, then checks its Click triggers (checkClickTargets).
    void startCurrentModule();
    // Once a module has started and a scene is there, looks for the entities its Click triggers wait for in
    // that scene, once per module, and warns of each missing one with where the scenario names it: a misspelt
    // name would otherwise wait for a click that never comes, without a word.
    void checkClickTargets();
    // Places the avatar in the scene now current and points the camera at it: called once each scene the
    // scenario enters is ready. The camera is placed at the end of the update (cameraPlaced).
    void addAvatar();
    // The frame every layer of the game is laid out in, centred on the stage, in stage pixels; none before the
    // layers have their size.
    [[nodiscard]] std::optional<platform::geom::Rectangle> sceneFrame() const;
    // The camera's zoom limits as the scene or the scenario wants them, each raised to the least zoom at which
    // the scene fills the frame (at most 2): again at each resize.
    void setZoomLimits(double least, double most);
    // Once the camera stands on the avatar placed by addAvatar: whatever the scenario does next to the camera
    // or the avatar holds from then on.
    quorvent::signals::Signal0 cameraPlaced;

    std::shared_ptr<quorvent::tools::time::tick::ITickProvider> m_tickEngine;
    std::shared_ptr<quorvent::iso::IsoEsm> skerrowinEngine;
    std::shared_ptr<quorvent::iso::factory::EntityCreator> skerrowinCreator;
    std::shared_ptr<quorvent::core::fsm::engine::EngineStateMachine> m_esm;
    std::string m_configPath;
    std::shared_ptr<util::ExternalConfiguration> externalConfig;
    std::shared_ptr<util::GPS> gps;
    std::shared_ptr<util::SkerrowinTracker> tracker;
    // The learning platform's login answer, as JSON text; none until the tracker has logged in.
    std::optional<std::string> trackerUser;
    std::shared_ptr<quorvent::iso::misc::FollowSystem> followSystem;
    std::shared_ptr<hud::HudSystem> hud;
    std::shared_ptr<item::ItemLibrary> itemLib;
    std::shared_ptr<item::Inventory> inventory;
    std::shared_ptr<quorvent::core::entity::Entity> avatar;
    std::shared_ptr<quorvent::core::entity::Entity> avatarCamTarget;
    std::shared_ptr<quorvent::core::entity::Entity> m_coordDebugEntity;

private:
    // The start-up chain, in order.
    void initEngine();
    void takeDownEngine();
    void onEngineInit(const std::string& state);
    void initLayerScalingAndVersion();
    // The camera and the loading screen take the scene layer's design width.
    void onPostResize();
    void onPermission(bool granted);
    void initGPS();
    void loadConfigFile();
    void initParams();
    void externalConfigLoaded();
    void onTrackerReady(bool ready);
    static void testTrackerCB(const nlohmann::ordered_json& data, bool success);
    void loadNeededFiles();
    void onNeededLoaded();
    void onGameReady(const std::string& state);
    void saveModel();
    // The item library, the inventory and the HUD's inventory button.
    void initInventory();
    // Scenario launch and avatar placement.
    void prepareScenario(const std::string& file, std::optional<std::string> level = std::nullopt);
    void onScriptError(const std::string& file, const std::string& reason);
    void onScriptReady();
    void createAvatarEntity();
    void launchScenario();
    // Key D shows or hides the pointer's coordinates.
    void onKeyDown(platform::events::KeyboardEvent& event);
    // The camera follows the avatar in the scene's limits, at the scene's zoom.
    void placeCamera();
    void fitZoomLimits();
    void showStartFailure(const std::string& reason);

    std::shared_ptr<quorvent::gui::loadingscreen::TextLoadingScreen> m_loadingScreen;
    std::unique_ptr<util::PermissionManager> m_permissions;
    // Holds the configuration file's loader until the file has been read.
    std::shared_ptr<quorvent::core::entity::Entity> m_loadingEntity;
    std::shared_ptr<platform::text::TextField> m_failureText;
    quorvent::signals::ScopedConnection m_cameraPlacement;
    // The zoom limits wanted, before the frame raises them (setZoomLimits).
    std::pair<double, double> m_zoomLimits{0.1, 2};
    platform::events::WatchedPtr<platform::display::DisplayObjectContainer> m_keyStage;
    std::optional<std::string> m_startFailure;
    bool m_playing = false;
    // The module whose Click triggers were checked last; only compared, never followed.
    const void* m_clickTargetsChecked = nullptr;
};
