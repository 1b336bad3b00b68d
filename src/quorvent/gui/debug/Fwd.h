#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::gui::debug {
class IDebugUi;
} // namespace quorvent::gui::debug
