#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/display/img/ImageInterface.h"

#include <memory>

namespace quorvent::display::img {

// One whole bitmap, shared with whoever made it and never changed by the image. Without a bitmap it
// has no pixels: it draws nothing and nothing hits it.
class ImageBitmap : public ImageInterface {
public:
    explicit ImageBitmap(std::shared_ptr<platform::display::BitmapData> bitmapData);
    ~ImageBitmap() override;

    void render(platform::display::BitmapData& target, double x, double y, double scaleX, double scaleY,
                const ImageFilters& filters, bool allowCopy = true) override;
    bool mouseHitTest(std::int32_t x, std::int32_t y, bool pixelPrecise = true) override;
    [[nodiscard]] std::int32_t getWidth() const override;
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> getRawDisplayObject() override;
    // At scale 1 the stored bitmap itself; otherwise a new one of the truncated scaled size.
    [[nodiscard]] std::shared_ptr<platform::display::BitmapData> getImage(double scaleX, double scaleY) override;
    [[nodiscard]] std::int32_t getHeight() const override;

private:
    std::shared_ptr<platform::display::BitmapData> m_bitmapData;
    // The source of scaled or filtered drawing; it carries filters only during a render.
    std::shared_ptr<platform::display::Bitmap> m_bitmap;
};

} // namespace quorvent::display::img
