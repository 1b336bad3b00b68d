#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::iso::composition::utils {
class ComposerProvider;
class CompositionManager;
} // namespace quorvent::iso::composition::utils
