#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::gui::buttons {
class MobileButton;
class TextButton;
} // namespace quorvent::gui::buttons
