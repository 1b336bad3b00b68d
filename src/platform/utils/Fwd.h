#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::utils {
class PropertyHolder;
class SourceScope;
class SourceText;
} // namespace platform::utils
