/*
 * Shows one numbered frame of a movie clip, optionally made see-through by a second clip. Since
 * the clip is shared and may stand at any frame, drawing first stops it at the wanted one and only
 * then measures and draws it. With an alpha clip the picture is put together in a temporary
 * bitmap; without one, rendering draws the clip straight into the target. A missing clip is
 * accepted: sizes are 0 and nothing is drawn.
 */
#include "quorvent/display/img/ImageVideoSWF.h"

#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "quorvent/display/img/ImageCanvas.h"
#include "quorvent/display/img/ImageFilters.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::display::img {

using platform::display::BitmapData;
using platform::display::BitmapDataChannel;
using platform::display::MovieClip;
using platform::ecma::formatText;

ImageVideoSWF::ImageVideoSWF(std::shared_ptr<MovieClip> clip, std::int32_t frame, std::shared_ptr<MovieClip> alphaClip)
    : m_frame(frame), m_clip(std::move(clip)), m_alpha(std::move(alphaClip)) {
    if (m_clip == nullptr) {
        monitoring::Monitoring::log(monitoring::Criticality::warning,
                                    formatText("Video image of frame \"{}\" has no clip: it shows nothing.", frame),
                                    "image");
    }
}

ImageVideoSWF::~ImageVideoSWF() = default;

void ImageVideoSWF::render(BitmapData& target, double x, double y, double scaleX, double scaleY,
                           const ImageFilters& filters, bool /*allowCopy*/) {
    if (m_clip == nullptr) {
        return;
    }
    m_clip->gotoAndStop(m_frame);
    m_clip->setFilters(filters.get());
    // Opacity can only be merged in on a bitmap, so the second branch composes the frame already
    // scaled and then merely places it at (x, y).
    if (m_alpha == nullptr) {
        platform::geom::Matrix matrix;
        matrix.scale(scaleX, scaleY);
        matrix.translate(x, y);
        target.draw(*m_clip, matrix, {}, true);
    } else if (const auto frame = composeFrame(scaleX, scaleY, "ImageVideoSWF.render")) {
        target.copyPixels(*frame, frame->rect(), {x, y}, true);
    }
    m_clip->setFilters({});
}

bool ImageVideoSWF::mouseHitTest(std::int32_t x, std::int32_t y, bool pixelPrecise) {
    if (x < 0 || y < 0 || x >= getWidth() || y >= getHeight()) {
        return false;
    }
    if (!pixelPrecise) {
        return true;
    }
    // Each precise test composes a new bitmap, which makes it costly but lets the alpha clip's
    // opacity count in the answer.
    const auto frame = getImage(1.0, 1.0);
    return frame != nullptr && frame->getPixel32(x, y) != 0u;
}

std::int32_t ImageVideoSWF::getWidth() const {
    // Drops the fraction, while composeFrame rounds up: a clip 10.4 wide reports 10 but is
    // composed 11 wide.
    return m_clip == nullptr ? 0 : platform::ecma::toInt32(m_clip->width());
}

std::int32_t ImageVideoSWF::getHeight() const {
    return m_clip == nullptr ? 0 : platform::ecma::toInt32(m_clip->height());
}

std::shared_ptr<platform::display::DisplayObject> ImageVideoSWF::getRawDisplayObject() {
    if (m_clip != nullptr) {
        // The caller gets the shared clip itself, so it shows this frame only until something
        // moves the clip again.
        m_clip->gotoAndStop(m_frame);
    }
    return m_clip;
}

std::shared_ptr<BitmapData> ImageVideoSWF::getImage(double scaleX, double scaleY) {
    if (m_clip == nullptr) {
        return nullptr;
    }
    m_clip->gotoAndStop(m_frame);
    return composeFrame(scaleX, scaleY, "ImageVideoSWF.getImage");
}

// Callers must have checked that m_clip is not null and stopped it at m_frame; only the alpha clip
// is moved here.
std::shared_ptr<BitmapData> ImageVideoSWF::composeFrame(double scaleX, double scaleY, std::string_view user) {
    const std::int32_t width = ImageCanvas::roundedUp(m_clip->width() * scaleX);
    const std::int32_t height = ImageCanvas::roundedUp(m_clip->height() * scaleY);
    auto colour = ImageCanvas::create(width, height, true, user);
    if (colour == nullptr) {
        return nullptr;
    }
    platform::geom::Matrix matrix;
    matrix.scale(scaleX, scaleY);
    colour->draw(*m_clip, matrix, {}, true);
    if (m_alpha != nullptr) {
        m_alpha->gotoAndStop(m_frame);
        // Opaque black as the ground means red is 0 wherever the alpha clip draws nothing, so
        // those pixels become fully transparent; red 255 gives full opacity.
        const auto opacity = ImageCanvas::create(width, height, false, user);
        if (opacity != nullptr) {
            opacity->draw(*m_alpha, matrix, {}, true);
            colour->copyChannel(*opacity, opacity->rect(), {0.0, 0.0}, BitmapDataChannel::red,
                                BitmapDataChannel::alpha);
        }
    }
    return colour;
}

} // namespace quorvent::display::img
