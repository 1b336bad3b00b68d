/*
 * Collects a state's systems as an ordered list of providers: a plain system is wrapped in a
 * SystemInstanceProvider first, so everything ends up in addProvider.
 */
#include "quorvent/core/fsm/engine/EngineState.h"

#include "quorvent/core/system/SystemInstanceProvider.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::core::fsm::engine {

using monitoring::Criticality;
using monitoring::Monitoring;

EngineState::EngineState(std::string name, const std::vector<std::shared_ptr<system::System>>& systems)
    : m_name(std::move(name)) {
    std::int32_t priority = 0;
    for (const auto& system : systems) {
        // The number advances for a null system too, which is then skipped: of {a, null, b}, a
        // gets 1 and b gets 3.
        addInstance(system, ++priority);
    }
}

EngineState& EngineState::addInstance(std::shared_ptr<system::System> system, std::optional<std::int32_t> priority) {
    if (system == nullptr) {
        Monitoring::log(Criticality::warning, "Can't add a SystemProviderInstance for a null system.", "esm");
        return *this;
    }
    return addProvider(std::make_shared<system::SystemInstanceProvider>(std::move(system), priority));
}

EngineState& EngineState::addProvider(std::shared_ptr<system::ISystemProvider> provider) {
    // A null stops here, so code walking providers() can use each entry unchecked. The state is
    // returned either way and a chain of calls goes on.
    if (provider == nullptr) {
        Monitoring::log(Criticality::error, "Can't add a null ISystemProvider. Aborted.", "esm");
        return *this;
    }
    m_providers.push_back(std::move(provider));
    return *this;
}

} // namespace quorvent::core::fsm::engine
