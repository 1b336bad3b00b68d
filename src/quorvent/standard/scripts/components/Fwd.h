#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::scripts::components {
class ModuleScript;
class ProjectScript;
} // namespace quorvent::standard::scripts::components
