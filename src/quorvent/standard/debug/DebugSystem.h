#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/core/Fwd.h"
#include "quorvent/core/entity/Fwd.h"
#include "quorvent/core/node/Fwd.h"
#include "quorvent/core/system/System.h"
#include "quorvent/gui/debug/Fwd.h"
#include "quorvent/standard/debug/nodes/Fwd.h"
#include "quorvent/standard/debug/utils/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::debug {

// A key-driven debug mode for an engine: the active key ("D") switches it on and off; while it is on the
// help key ("H") writes the list of debug keys, the dump key ("NUMPAD_SUBTRACT") the usage statistics, and
// every DebugAction on an entity of the engine binds its own key. Texts go to the debug interface, or to
// the log without one. The engine needs its DisplayLayerSystem and an InputSystem before this system joins.
class DebugSystem : public core::system::System {
public:
    static constexpr std::string_view m_defaultActiveKey = "D";
    static constexpr std::string_view m_defaultHelpKey = "H";
    static constexpr std::string_view m_defaultDumpKey = "NUMPAD_SUBTRACT";

    // Key names are keyboard constants' names; none takes the default, an unknown one too (logged).
    DebugSystem(platform::display::DisplayObjectContainer& layer, std::shared_ptr<gui::debug::IDebugUi> debugUi,
                std::optional<std::string> activeKey = std::nullopt, std::optional<std::string> helpKey = std::nullopt,
                std::optional<std::string> dumpKey = std::nullopt);
    ~DebugSystem() override;

    bool active = false;
    // While in an engine.
    std::unique_ptr<utils::DebugCollector> debugStats;
    std::unique_ptr<utils::DebugCollectorUI> debugStatsUI;

    void update(double time) override;
    void addToEngine(core::Engine& engine) override;
    void removeFromEngine(core::Engine& engine) override;

    void traceHelp();
    void traceDebugDump();
    void showDebug();
    void createDebugEntity(nodes::DebugNode* node);
    void deleteDebugEntity(nodes::DebugNode* node);

    [[nodiscard]] std::uint32_t keyToActive() const { return m_keyToActive; }
    [[nodiscard]] std::uint32_t keyToHelp() const { return m_keyToHelp; }
    [[nodiscard]] std::uint32_t keyToDump() const { return m_keyToDump; }
    [[nodiscard]] const std::vector<std::shared_ptr<core::entity::Entity>>& actionEntities() const {
        return m_actionEntities;
    }

private:
    std::shared_ptr<core::entity::Entity> createKeyEntity(std::string_view name, std::uint32_t keyCode,
                                                          void (DebugSystem::*press)());
    void createHelpEntity();
    void createDumpEntity();
    void createActiveEntity();
    // Writes a text to the interface, or to the log at "verbose", each line an entry.
    void write(const std::string& text);
    void switchOff();

    core::Engine* m_engine = nullptr;
    platform::display::DisplayObjectContainer& m_debugUiLayer;
    std::shared_ptr<gui::debug::IDebugUi> m_debugUi;
    std::uint32_t m_keyToActive = 0;
    std::uint32_t m_keyToHelp = 0;
    std::uint32_t m_keyToDump = 0;
    std::string m_keyToDumpStr;
    std::shared_ptr<core::entity::Entity> m_activeEntity;
    std::shared_ptr<core::entity::Entity> m_helpEntity;
    std::shared_ptr<core::entity::Entity> m_dumpEntity;
    std::vector<std::shared_ptr<core::entity::Entity>> m_actionEntities;
    core::node::NodeList<nodes::DebugNode>* m_debugNodes = nullptr;
};

} // namespace quorvent::standard::debug
