#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::core {
class Engine;
class EntityNames;
} // namespace quorvent::core
