#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::debug::utils {
class DebugCollector;
class DebugCollectorUI;
class ProfilerContent;
} // namespace quorvent::standard::debug::utils
