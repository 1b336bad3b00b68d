/*
 * Draws the marker for reference points once and shares it: representation keeps the first bitmap
 * in a function-level static, while each call of createRepresentation renders a new one from a
 * vector sprite.
 */
#include "quorvent/standard/components/RefPoint.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"

namespace quorvent::standard::components {

using platform::display::Graphics;

namespace {

constexpr double side = 16.0;

// The first line starts at the pen's current place, so the pen must be at (0, 0) on entry. It is
// left at (16, 0), hence the moveTo between the two calls.
void drawCross(Graphics& graphics) {
    graphics.lineTo(side, side);
    graphics.moveTo(0, side);
    graphics.lineTo(side, 0);
}

} // namespace

const std::shared_ptr<platform::display::Bitmap>& RefPoint::representation() {
    static const std::shared_ptr<platform::display::Bitmap> picture = createRepresentation();
    return picture;
}

std::shared_ptr<platform::display::Bitmap> RefPoint::createRepresentation() {
    const auto cross = std::make_shared<platform::display::Sprite>();
    Graphics& graphics = cross->graphics();
    graphics.lineStyle(3, 0xFF0000, 1);
    drawCross(graphics);
    graphics.moveTo(0, 0);
    graphics.lineStyle(1, 0x0000FF, 1);
    drawCross(graphics);

    auto pixels = platform::display::BitmapData::create(16, 16, true, 0u);
    pixels->draw(*cross);
    return std::make_shared<platform::display::Bitmap>(std::move(pixels));
}

} // namespace quorvent::standard::components
