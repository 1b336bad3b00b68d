#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::assets::loader {
class ILoader;
} // namespace quorvent::assets::loader
