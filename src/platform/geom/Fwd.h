#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::geom {
class ColorTransform;
class Matrix;
class Rectangle;
} // namespace platform::geom
