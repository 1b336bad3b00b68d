#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::filters {
class AlphaShadow;
class BitmapFilter;
class FilterChain;
class GlowFilter;
} // namespace platform::filters
