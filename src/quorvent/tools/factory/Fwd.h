#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::tools::factory {
class ClassRegistry;
} // namespace quorvent::tools::factory
