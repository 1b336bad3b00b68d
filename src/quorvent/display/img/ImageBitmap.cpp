/*
 * Draws, hit-tests and copies out one whole bitmap at a requested scale. Unscaled, unfiltered
 * drawing copies pixels straight from the bitmap data, while other drawing goes through a display
 * object wrapped around the same data. That object is reused between calls, so its filters are put
 * on just before a draw and taken off right after.
 */
#include "quorvent/display/img/ImageBitmap.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "quorvent/display/img/ImageCanvas.h"
#include "quorvent/display/img/ImageFilters.h"

namespace quorvent::display::img {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::PixelSnapping;

ImageBitmap::ImageBitmap(std::shared_ptr<BitmapData> bitmapData)
    : m_bitmapData(std::move(bitmapData)),
      m_bitmap(std::make_shared<Bitmap>(m_bitmapData, PixelSnapping::never, true)) {}

ImageBitmap::~ImageBitmap() = default;

void ImageBitmap::render(BitmapData& target, double x, double y, double scaleX, double scaleY,
                         const ImageFilters& filters, bool allowCopy) {
    if (m_bitmapData == nullptr) {
        return;
    }
    if (scaleY == 1.0 && scaleX == 1.0 && allowCopy && filters.empty()) {
        target.copyPixels(*m_bitmapData, m_bitmapData->rect(), {x, y}, true);
        return;
    }
    m_bitmap->setFilters(filters.get());
    platform::geom::Matrix matrix;
    // Scaling comes before moving, so x and y stay in target pixels: at scale 2 and x = 10, image
    // column 5 lands on 20, where the other order would give 30.
    matrix.scale(scaleX, scaleY);
    matrix.translate(x, y);
    target.draw(*m_bitmap, matrix, {}, true);
    m_bitmap->setFilters({});
}

bool ImageBitmap::mouseHitTest(std::int32_t x, std::int32_t y, bool pixelPrecise) {
    // Both sizes are 0 without a bitmap, so this test also keeps the pixel read below from meeting
    // a null pointer.
    if (x < 0 || y < 0 || x >= getWidth() || y >= getHeight()) {
        return false;
    }
    return !pixelPrecise || m_bitmapData->getPixel32(x, y) != 0u;
}

std::int32_t ImageBitmap::getWidth() const {
    return m_bitmapData == nullptr ? 0 : m_bitmapData->width();
}

std::int32_t ImageBitmap::getHeight() const {
    return m_bitmapData == nullptr ? 0 : m_bitmapData->height();
}

std::shared_ptr<platform::display::DisplayObject> ImageBitmap::getRawDisplayObject() {
    return m_bitmap;
}

std::shared_ptr<BitmapData> ImageBitmap::getImage(double scaleX, double scaleY) {
    if (scaleX == 1.0 && scaleY == 1.0) {
        return m_bitmapData;
    }
    // A missing bitmap asks for 0 x 0 here, which create refuses with a warning.
    auto scaled = ImageCanvas::create(ImageCanvas::truncated(getWidth() * scaleX),
                                      ImageCanvas::truncated(getHeight() * scaleY), true, "ImageBitmap.getImage");
    if (scaled != nullptr) {
        platform::geom::Matrix matrix;
        matrix.scale(scaleX, scaleY);
        scaled->draw(*m_bitmap, matrix, {}, true);
    }
    return scaled;
}

} // namespace quorvent::display::img
