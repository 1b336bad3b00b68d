#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::core::fsm::engine {
class EngineStateMachine;
} // namespace quorvent::core::fsm::engine
