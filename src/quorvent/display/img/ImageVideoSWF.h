#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/display/img/ImageInterface.h"

#include <memory>
#include <string_view>

namespace quorvent::display::img {

// One fixed frame of a movie clip that the images of every frame of a video share, with an optional
// alpha clip of the same length whose red level becomes the opacity. Showing or drawing the image
// first stops the clips at its frame; nothing else moves them.
class ImageVideoSWF : public ImageInterface {
public:
    // Frames are numbered from 1. The clips are not moved.
    ImageVideoSWF(std::shared_ptr<platform::display::MovieClip> clip, std::int32_t frame,
                  std::shared_ptr<platform::display::MovieClip> alphaClip);
    ~ImageVideoSWF() override;

    // Always through the transform: there is no plain copy to allow.
    void render(platform::display::BitmapData& target, double x, double y, double scaleX, double scaleY,
                const ImageFilters& filters, bool allowCopy = true) override;
    bool mouseHitTest(std::int32_t x, std::int32_t y, bool pixelPrecise = true) override;
    // Sizes of the frame the clip shows now, which is this image's frame only after one of its drawings.
    [[nodiscard]] std::int32_t getWidth() const override;
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> getRawDisplayObject() override;
    // A new bitmap of the frame, each side rounded up; the clip's origin lands on its top-left corner.
    [[nodiscard]] std::shared_ptr<platform::display::BitmapData> getImage(double scaleX, double scaleY) override;
    [[nodiscard]] std::int32_t getHeight() const override;

private:
    // The frame the clip shows, at that scale from the clip's origin, with the alpha clip's opacity when
    // there is one; null when the scaled frame holds no pixel.
    [[nodiscard]] std::shared_ptr<platform::display::BitmapData> composeFrame(double scaleX, double scaleY,
                                                                              std::string_view user);

    std::int32_t m_frame;
    std::shared_ptr<platform::display::MovieClip> m_clip;
    std::shared_ptr<platform::display::MovieClip> m_alpha;
};

} // namespace quorvent::display::img
