#pragma once

#include "platform/display/Sprite.h"

#include <memory>
#include <optional>
#include <string>

namespace quorvent::core::entity {
class Entity;
}
namespace quorvent::core::fsm::engine {
class EngineStateMachine;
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
class Application : public platform::display::Sprite {
public:
    // The first application made; null before it, and a later one leaves it as it is.
    static Application* global;

    static constexpr double screenUtilityWidth = 800;
    static constexpr double screenUtilityHeigth = 600;
    static constexpr double screenUtilityWidthLarge = 1067;
    static constexpr double avatarSpeed = 250;

    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application() override;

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
};
