#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::layer::components {
class DisplayLayer;
} // namespace quorvent::standard::layer::components
