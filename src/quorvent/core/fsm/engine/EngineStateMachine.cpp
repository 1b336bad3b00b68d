/*
 * Swaps an engine's running systems from one named state's set to another's. States are registered
 * by name first; goToState then either changes at once or stores the name until the engine's
 * updateComplete, which leads through applyRequestedState to the same changeState. That method
 * turns away the current name and unknown ones, lets switchSystems compare both states' providers
 * by identifier, and only then records the new state and announces it.
 */
#include "quorvent/core/fsm/engine/EngineStateMachine.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/core/Engine.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::core::fsm::engine {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using system::ISystemProvider;

EngineStateMachine::EngineStateMachine(Engine& engine) : m_engine(engine) {}

EngineStateMachine::~EngineStateMachine() {
    if (m_requestSlot != nullptr) {
        // The slot may sit in a dispatch that is running.
        m_requestSlot->enabled = false;
        m_engine.updateComplete.remove(m_onUpdateComplete);
    }
}

std::shared_ptr<EngineState> EngineStateMachine::createState(const std::string& name) {
    if (m_states.contains(name)) {
        Monitoring::log(Criticality::error,
                        formatText("Can't create the basic state {} because it already exists.", name), "esm");
        return nullptr;
    }
    auto state = std::make_shared<EngineState>(name);
    m_states.emplace(name, state);
    return state;
}

EngineStateMachine& EngineStateMachine::addState(std::shared_ptr<EngineState> state) {
    if (state == nullptr) {
        Monitoring::log(Criticality::warning, "Can't add a null state.", "esm");
        return *this;
    }
    if (m_states.contains(state->name())) {
        Monitoring::log(Criticality::warning,
                        formatText("Can't add the state \"{}\", because it already exists.", state->name()), "esm");
        return *this;
    }
    // The name lives in the state object, which moving the pointer leaves in place.
    m_states.emplace(state->name(), std::move(state));
    return *this;
}

std::shared_ptr<EngineState> EngineStateMachine::getState(std::string_view name) const {
    // NameHash and equal_to<> are transparent, so the view is looked up without building a string.
    auto found = m_states.find(name);
    if (found == m_states.end()) {
        Monitoring::log(Criticality::error, formatText("The state machine have no state :{}", name), "esm");
        return nullptr;
    }
    return found->second;
}

bool EngineStateMachine::hasState(std::string_view name) const {
    return m_states.find(name) != m_states.end();
}

void EngineStateMachine::goToState(const std::string& name) {
    if (!m_engine.updating()) {
        changeState(name);
        return;
    }
    // Requests for "a" and then "b" during one update leave just "b" here.
    m_requestedState = name;
    m_requestSlot = m_engine.updateComplete.addOnce(m_onUpdateComplete);
}

void EngineStateMachine::applyRequestedState() {
    // Dropped first, because the destructor takes a held slot to mean a listener still waiting.
    m_requestSlot.reset();
    if (m_requestedState) {
        // Taken out before the change: a stateChanged listener may call goToState and store a new
        // name, which a later reset would wipe.
        const std::string name = std::move(*m_requestedState);
        m_requestedState.reset();
        changeState(name);
    }
}

void EngineStateMachine::changeState(const std::string& name) {
    // Systems added to a state while it is current therefore don't reach the engine by asking for
    // that state again.
    if (m_currentState != nullptr && m_currentState->name() == name) {
        Monitoring::log(Criticality::warning, formatText("The actual state is already {}. Nothing changes.", name),
                        "esm");
        return;
    }
    auto found = m_states.find(name);
    if (found == m_states.end()) {
        Monitoring::log(Criticality::warning, formatText("They are no state {}. Nothing changes.", name), "engine");
        return;
    }
    std::shared_ptr<EngineState> next = found->second;
    // Has to precede the assignment below, since switchSystems reads m_currentState as the state
    // being left.
    switchSystems(*next);
    m_currentState = std::move(next);
    stateChanged.dispatch(name);
}

// From a state with A at 1 and B at 2 to one with B at 1 and C at 2: B moves to priority 1, A is
// removed, then C is added at 2.
void EngineStateMachine::switchSystems(const EngineState& next) {
    // What the engine still has to take in, by identifier. Of two providers with the same
    // identifier, emplace keeps the first. The plain pointers hold because the next state owns its
    // providers.
    std::unordered_map<const void*, const ISystemProvider*> entering;
    for (const auto& provider : next.providers()) {
        entering.emplace(provider->getIdentifier(), provider.get());
    }
    if (m_currentState != nullptr) {
        const auto& leaving = m_currentState->providers();
        // The newest first, so the old state's own systems leave in the reverse of their order of adding.
        for (auto provider = leaving.rbegin(); provider != leaving.rend(); ++provider) {
            const auto system = (*provider)->getSystem();
            auto shared = entering.find((*provider)->getIdentifier());
            // Nothing to remove; a matching entry stays in the map for the adding loop to settle.
            if (system == nullptr) {
                continue;
            }
            if (shared == entering.end()) {
                m_engine.removeSystem(*system);
                continue;
            }
            // A shared system stays, at the priority the state being entered gives it.
            m_engine.updateSystemPriority(*system, shared->second->getPriority());
            // Marks the system as settled, so the loop below doesn't add it a second time.
            entering.erase(shared);
        }
    }
    for (const auto& provider : next.providers()) {
        const auto system = provider->getSystem();
        if (system == nullptr) {
            Monitoring::log(Criticality::warning,
                            formatText("The state {} has a provider without a system.", next.name()), "esm");
            continue;
        }
        // Erasing gives 1 for a system still to enter and 0 for one that stayed or was just added
        // under the same identifier.
        if (entering.erase(provider->getIdentifier()) > 0) {
            m_engine.addSystem(*system, provider->getPriority());
        }
    }
}

} // namespace quorvent::core::fsm::engine
