#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::ui {
class ContextMenu;
class ContextMenuItem;
} // namespace platform::ui
