#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::input::components {
class KeyboardInput;
} // namespace quorvent::standard::input::components
