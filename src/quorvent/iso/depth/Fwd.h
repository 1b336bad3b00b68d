#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::iso::depth {
class DepthSortSystem;
} // namespace quorvent::iso::depth
