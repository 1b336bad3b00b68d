#pragma once

#include "quorvent/core/fsm/engine/Fwd.h"
#include "quorvent/tools/provider/IProvider.h"

namespace quorvent::core::fsm::engine {

// Builds an engine assembly (its systems and engine states); get() gives its state machine.
class EsmProvider : public tools::provider::IProvider<EngineStateMachine> {
public:
    virtual void create() = 0;
};

} // namespace quorvent::core::fsm::engine
