#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::components {
class Display;
class Position2d;
} // namespace quorvent::standard::components
