#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::debug::nodes {
struct DebugNode;
} // namespace quorvent::standard::debug::nodes
