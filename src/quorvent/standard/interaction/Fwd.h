#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::interaction {
class InteractionSystem;
} // namespace quorvent::standard::interaction
