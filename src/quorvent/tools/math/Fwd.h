#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::tools::math {
class Point;
class Projection;
class StatSample;
} // namespace quorvent::tools::math
