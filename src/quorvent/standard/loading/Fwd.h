#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::loading {
class LoadingSystem;
class ParsingSystem;
class ProgressSystem;
} // namespace quorvent::standard::loading
