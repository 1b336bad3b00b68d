#pragma once

#include <cstdint>
#include <string>

namespace quorvent::display::img::spriteSheet {

// Where one frame lies: the atlas and the frame's rectangle in atlas pixels.
class SpriteSheetInfo {
public:
    std::int32_t y;
    std::int32_t x;
    std::int32_t width;
    std::string spriteSheetId;
    std::int32_t height;

    SpriteSheetInfo(std::string spriteSheetId, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
        : y(y), x(x), width(width), spriteSheetId(std::move(spriteSheetId)), height(height) {}
};

} // namespace quorvent::display::img::spriteSheet
