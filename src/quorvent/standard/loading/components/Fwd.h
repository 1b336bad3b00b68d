#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::loading::components {
class AssetsLoader;
class Parser;
} // namespace quorvent::standard::loading::components
