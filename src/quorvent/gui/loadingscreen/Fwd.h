#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::gui::loadingscreen {
class ILoadingScreen;
class TextLoadingScreen;
} // namespace quorvent::gui::loadingscreen
