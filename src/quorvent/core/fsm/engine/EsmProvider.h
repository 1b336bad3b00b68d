#pragma once

#include "quorvent/tools/provider/IProvider.h"

namespace quorvent::core::fsm::engine {

class EngineStateMachine;

// Builds an engine assembly (its systems and engine states); get() gives its state machine.
class EsmProvider : public tools::provider::IProvider<EngineStateMachine> {
public:
    virtual void create() = 0;
};

} // namespace quorvent::core::fsm::engine
