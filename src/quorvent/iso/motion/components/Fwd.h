#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::iso::motion::components {
class Path;
} // namespace quorvent::iso::motion::components
