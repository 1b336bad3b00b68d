#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace ui {
class DialogBubble;
class DialogPopUp;
class TextsPopUp;
} // namespace ui
