#pragma once

#include "quorvent/core/system/ISystemProvider.h"
#include "quorvent/core/system/System.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::core::fsm::engine {

// One named set of systems with the priorities they run at. The state keeps its systems alive.
class EngineState {
public:
    // Each given system joins at its place in the list plus one: priorities 1, 2, 3...
    explicit EngineState(std::string name = {}, const std::vector<std::shared_ptr<system::System>>& systems = {});

    const std::string& name() const { return m_name; }

    // Without a priority, the system's priority at this moment.
    EngineState& addInstance(std::shared_ptr<system::System> system,
                             std::optional<std::int32_t> priority = std::nullopt);
    EngineState& addProvider(std::shared_ptr<system::ISystemProvider> provider);

    // In the order they were added.
    const std::vector<std::shared_ptr<system::ISystemProvider>>& providers() const { return m_providers; }

private:
    std::string m_name;
    std::vector<std::shared_ptr<system::ISystemProvider>> m_providers;
};

} // namespace quorvent::core::fsm::engine
