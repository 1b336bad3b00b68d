#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "quorvent/display/img/ImageInterface.h"

#include <memory>
#include <string>

namespace quorvent::display::img {

// One frame cut from an atlas bitmap that every frame of the atlas shares. Made before the atlas's
// bitmap arrived, it has no pixels: it draws nothing and only the bounds test can hit it.
class ImageSpriteSheet : public ImageInterface {
public:
    ImageSpriteSheet(std::shared_ptr<platform::display::BitmapData> bitmapData, std::string spriteSheetId,
                     std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    ~ImageSpriteSheet() override;

    void render(platform::display::BitmapData& target, double x, double y, double scaleX, double scaleY,
                const ImageFilters& filters, bool allowCopy = true) override;
    // Reads the atlas at the frame's corner plus (x, y), never a pixel of a neighbouring frame.
    bool mouseHitTest(std::int32_t x, std::int32_t y, bool pixelPrecise = true) override;
    [[nodiscard]] std::int32_t getWidth() const override { return m_width; }
    [[nodiscard]] const std::string& getSpriteSheetId() const { return m_spriteSheetId; }
    // Shows the whole atlas, not only the frame.
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> getRawDisplayObject() override;
    // Always a new bitmap, owned by the caller.
    [[nodiscard]] std::shared_ptr<platform::display::BitmapData> getImage(double scaleX, double scaleY) override;
    [[nodiscard]] std::int32_t getHeight() const override { return m_height; }

private:
    // Draws the frame alone: the atlas's bitmap shows only m_rect while it draws.
    void drawFrame(platform::display::BitmapData& target, const platform::geom::Matrix& matrix);

    std::int32_t m_width;
    std::string m_spriteSheetId;
    platform::geom::Rectangle m_rect;
    std::int32_t m_height;
    std::shared_ptr<platform::display::BitmapData> m_bitmapData;
    std::shared_ptr<platform::display::Bitmap> m_bitmap;
};

} // namespace quorvent::display::img
