#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::graph::freeRoaming {
class ObstacleGrid;
class ObstacleManager;
} // namespace quorvent::standard::graph::freeRoaming
