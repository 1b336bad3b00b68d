#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::iso::depth::components {
class IsoDepth;
} // namespace quorvent::iso::depth::components
