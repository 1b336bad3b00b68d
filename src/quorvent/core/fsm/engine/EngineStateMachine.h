#pragma once

#include "quorvent/core/Fwd.h"
#include "quorvent/core/fsm/engine/EngineState.h"
#include "quorvent/signals/Signal.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvent::core::fsm::engine {

// Named sets of systems for one engine. A change removes the systems only the old state has, adds those
// only the new state has, and leaves the shared ones running. The engine must outlive the machine.
class EngineStateMachine {
public:
    explicit EngineStateMachine(Engine& engine);
    EngineStateMachine(const EngineStateMachine&) = delete;
    EngineStateMachine& operator=(const EngineStateMachine&) = delete;
    ~EngineStateMachine();

    // The new state's name, after each change.
    signals::Signal1<std::string> stateChanged;

    // Null, with an error, when the name is taken.
    std::shared_ptr<EngineState> createState(const std::string& name);
    EngineStateMachine& addState(std::shared_ptr<EngineState> state);
    // Null, with an error, for an unknown name.
    std::shared_ptr<EngineState> getState(std::string_view name) const;
    bool hasState(std::string_view name) const;

    // At once outside an update; during one, when it completes. Of several requests made during one
    // update, the last is the one carried out.
    void goToState(const std::string& name);
    // At once, also in the middle of an update.
    void changeState(const std::string& name);

    Engine& engine() const { return m_engine; }
    // Null until the first change.
    const std::shared_ptr<EngineState>& currentState() const { return m_currentState; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    void applyRequestedState();
    void switchSystems(const EngineState& next);

    Engine& m_engine;
    std::unordered_map<std::string, std::shared_ptr<EngineState>, NameHash, std::equal_to<>> m_states;
    std::shared_ptr<EngineState> m_currentState;
    std::optional<std::string> m_requestedState;
    signals::Listener<> m_onUpdateComplete{[this] { applyRequestedState(); }};
    signals::SlotPtr<> m_requestSlot;
};

} // namespace quorvent::core::fsm::engine
