#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::graph::core::method {
class AStarMethod;
} // namespace quorvent::standard::graph::core::method
