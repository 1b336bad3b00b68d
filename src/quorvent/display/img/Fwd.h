#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::display::img {
class ImageFilters;
class ImageInterface;
class ImageSpriteSheet;
} // namespace quorvent::display::img
