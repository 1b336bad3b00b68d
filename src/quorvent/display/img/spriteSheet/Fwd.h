#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::display::img::spriteSheet {
class SpriteSheet;
class SpriteSheetInfo;
class SpriteSheetManager;
} // namespace quorvent::display::img::spriteSheet
