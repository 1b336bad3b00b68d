#pragma once

#include "platform/display/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quorvent::core {
class Engine;
}
namespace quorvent::core::entity {
class Entity;
}
namespace quorvent::core::fsm::engine {
class EngineStateMachine;
}
namespace quorvent::gui::loadingscreen {
class TextLoadingScreen;
}
namespace quorvent::iso {
class IsoEsm;
}
namespace quorvent::iso::factory {
class EntityCreator;
}
namespace quorvent::iso::misc {
class FollowSystem;
}
namespace quorvent::standard::loading::components {
class AssetsLoader;
}
namespace quorvent::tools::time::tick {
class ITickProvider;
}
namespace util {
class ExternalConfiguration;
class GPS;
class SkerrowinTracker;
} // namespace util
namespace hud {
class HudSystem;
}
namespace item {
class Inventory;
class ItemLibrary;
} // namespace item

// The one object that lives for the whole run: the game's script actions, screens, trackers and web views
// reach the engine and the game's state through Application::global. The start-up fills the fields once;
// a field read before its step gives null. The header names the game's types only ahead, so any package of
// the game may include it.
//
// Making one assembles the engine and enters "init" at once (make it once the stage has its size); the
// frames then load the scenario, the levels and the avatar model from the application folder, enter "game",
// make the levels, parse the scenario's first project and, once it is ready, make the avatar, start the
// module and go to the first scene. The scene key (C) goes on to the second scene with its module. Failures are logged;
// play then does not start.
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

    static constexpr const char* scenarioFile = "scenario/scenario.xml";
    static constexpr const char* firstScene = "SecurityGate";
    static constexpr const char* secondScene = "Cellar";
    static constexpr const char* avatarModel = "avatar-model";
    // Goes to the second scene.
    static std::uint32_t sceneKey();

    Application();
    // Only the record, for the parts of the game that read it: no engine is made and nothing starts.
    struct RecordOnly {};
    explicit Application(RecordOnly);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application() override;

    // Whether the avatar is in a scene.
    [[nodiscard]] bool playing() const { return m_playing; }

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
    // The start-up chain, in order; each step that waits resumes from a signal of the engine.
    void initEngine();
    void takeDownEngine();
    void onEngineInit(const std::string& state);
    void initLayerScalingAndVersion();
    // The loading screen covers the scene layer's design area.
    void onPostResize();
    void loadNeededFiles();
    void saveModel();
    void onNeededLoaded();
    void onGameReady(const std::string& state);
    // The sample world's two scenes, from their level files.
    void createLevels();
    void prepareScenario(const std::string& file, std::optional<std::string> level = std::nullopt);
    // The scenario's projects on one entity named after the file; false, logged, when there are none.
    bool addScenario(const std::string& file);
    void onScriptError(const std::string& reason);
    void onScriptReady();
    bool createAvatarEntity();
    void launchScenario();
    void onSceneReady(const std::string& scene);
    void onSceneKey();

    std::shared_ptr<quorvent::gui::loadingscreen::TextLoadingScreen> m_loadingScreen;
    // The loader of the scenario and the levels, until it has ended.
    std::shared_ptr<quorvent::standard::loading::components::AssetsLoader> m_files;
    // The configuration's "default-scp-file" (which the launch may redirect), else scenarioFile.
    std::string m_scenarioFile;
    std::shared_ptr<quorvent::core::entity::Entity> m_keys;
    bool m_playing = false;
};
