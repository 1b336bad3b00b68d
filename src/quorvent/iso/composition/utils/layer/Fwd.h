#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::iso::composition::utils::layer {
class ByteCursor;
class ZLayerZone;
} // namespace quorvent::iso::composition::utils::layer
