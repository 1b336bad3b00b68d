/*
 * Draws, hit-tests and copies out one rectangle of a shared atlas bitmap. Callers use coordinates
 * from the frame's own corner, and the code moves them into the atlas: by adding the corner for a
 * pixel read, by a source rectangle for a plain copy, and by a scroll rectangle for scaled or
 * filtered drawing. The display object used for that last path is kept between calls, so filters
 * and scroll rectangle are removed again after each draw.
 */
#include "quorvent/display/img/ImageSpriteSheet.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/display/img/ImageCanvas.h"
#include "quorvent/display/img/ImageFilters.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::display::img {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::PixelSnapping;
using platform::ecma::formatText;

ImageSpriteSheet::ImageSpriteSheet(std::shared_ptr<BitmapData> bitmapData, std::string spriteSheetId, std::int32_t x,
                                   std::int32_t y, std::int32_t width, std::int32_t height)
    : m_width(width),
      m_spriteSheetId(std::move(spriteSheetId)),
      m_rect(x, y, width, height),
      m_height(height),
      m_bitmapData(std::move(bitmapData)),
      m_bitmap(std::make_shared<Bitmap>(m_bitmapData, PixelSnapping::auto_, true)) {}

ImageSpriteSheet::~ImageSpriteSheet() = default;

void ImageSpriteSheet::render(BitmapData& target, double x, double y, double scaleX, double scaleY,
                              const ImageFilters& filters, bool allowCopy) {
    if (m_bitmapData == nullptr) {
        return;
    }
    if (scaleY == 1.0 && scaleX == 1.0 && allowCopy && filters.empty()) {
        target.copyPixels(*m_bitmapData, m_rect, {x, y}, true);
        return;
    }
    m_bitmap->setFilters(filters.get());
    platform::geom::Matrix matrix;
    matrix.scale(scaleX, scaleY);
    matrix.translate(x, y);
    drawFrame(target, matrix);
    m_bitmap->setFilters({});
}

bool ImageSpriteSheet::mouseHitTest(std::int32_t x, std::int32_t y, bool pixelPrecise) {
    // Tested against the frame's size, not the atlas's, so the bounds test works before there is a
    // bitmap.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return false;
    }
    if (!pixelPrecise) {
        return true;
    }
    // For a frame at (64, 32), the point (3, 5) reads atlas pixel (67, 37).
    return m_bitmapData != nullptr && m_bitmapData->getPixel32(x + static_cast<std::int32_t>(m_rect.x),
                                                               y + static_cast<std::int32_t>(m_rect.y)) != 0u;
}

std::shared_ptr<platform::display::DisplayObject> ImageSpriteSheet::getRawDisplayObject() {
    return m_bitmap;
}

std::shared_ptr<BitmapData> ImageSpriteSheet::getImage(double scaleX, double scaleY) {
    if (m_bitmapData == nullptr) {
        monitoring::Monitoring::log(
            monitoring::Criticality::warning,
            formatText("Frame of sprite sheet \"{}\" has no atlas bitmap yet.", m_spriteSheetId), "image");
        return nullptr;
    }
    if (scaleX == 1.0 && scaleY == 1.0) {
        // The stored bitmap cannot be handed out as it is, since it holds the whole atlas; the
        // frame is copied to the corner of a bitmap of its own size.
        auto copy = ImageCanvas::create(m_width, m_height, true, "ImageSpriteSheet.getImage");
        if (copy != nullptr) {
            copy->copyPixels(*m_bitmapData, m_rect, {0.0, 0.0}, true);
        }
        return copy;
    }
    // A frame 15 pixels wide at scale 0.5 gives 7.5, so the new bitmap has 7 columns.
    auto scaled = ImageCanvas::create(ImageCanvas::truncated(m_width * scaleX),
                                      ImageCanvas::truncated(m_height * scaleY), true, "ImageSpriteSheet.getImage");
    if (scaled != nullptr) {
        platform::geom::Matrix matrix;
        matrix.scale(scaleX, scaleY);
        drawFrame(*scaled, matrix);
    }
    return scaled;
}

void ImageSpriteSheet::drawFrame(BitmapData& target, const platform::geom::Matrix& matrix) {
    // The scroll rectangle both crops to the frame and brings its corner to the origin, which is
    // why the callers' matrices hold no atlas offset.
    m_bitmap->setScrollRect(m_rect);
    target.draw(*m_bitmap, matrix, {}, true);
    // Taken off again because getRawDisplayObject hands out this same object.
    m_bitmap->setScrollRect(std::nullopt);
}

} // namespace quorvent::display::img
