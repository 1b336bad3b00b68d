#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::graph::core {
class Graph;
class GraphDrawing;
class GraphManager;
class Waypoint;
} // namespace quorvent::standard::graph::core
