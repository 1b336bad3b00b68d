#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/display/img/Fwd.h"

#include <cstdint>
#include <memory>

namespace quorvent::display::img {

// What is drawn for an entity or held as one frame of a model. Image coordinates are pixels from the
// image's top-left corner; a scale of 1 is the image's own size.
class ImageInterface {
public:
    virtual ~ImageInterface() = default;

    // Draws the image with its top-left corner at (x, y) of the target, scaled, with the filters applied.
    // allowCopy lets an unscaled, unfiltered image be blended in as a plain pixel copy.
    virtual void render(platform::display::BitmapData& target, double x, double y, double scaleX, double scaleY,
                        const ImageFilters& filters, bool allowCopy = true) = 0;
    // Whether 0 <= x < width and 0 <= y < height, and with pixelPrecise whether that pixel is not 0.
    virtual bool mouseHitTest(std::int32_t x, std::int32_t y, bool pixelPrecise = true) = 0;
    [[nodiscard]] virtual std::int32_t getWidth() const = 0;
    [[nodiscard]] virtual std::shared_ptr<platform::display::DisplayObject> getRawDisplayObject() = 0;
    // The image at that scale, to be read only: it may be the image's own pixels. Null when the scaled
    // size holds no pixel.
    [[nodiscard]] virtual std::shared_ptr<platform::display::BitmapData> getImage(double scaleX, double scaleY) = 0;
    [[nodiscard]] virtual std::int32_t getHeight() const = 0;
};

} // namespace quorvent::display::img
