#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::text {
class TextField;
class TextLayout;
} // namespace platform::text
