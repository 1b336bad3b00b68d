/*
 * Turns scaled sizes into whole pixel counts and makes blank bitmaps from them, with an impossible
 * size ending as null and a logged warning.
 */
#include "quorvent/display/img/ImageCanvas.h"

#include "platform/display/BitmapData.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cmath>
#include <string>

namespace quorvent::display::img {

using platform::ecma::formatText;

namespace {

// Beyond this no bitmap can be made, and the int conversion would wrap back into range.
constexpr double largestSide = platform::display::BitmapData::maxSide + 1.0;

std::int32_t pixels(double side) {
    // The negated comparison also catches NaN, which a plain side <= 0 would let through to the
    // cast.
    if (!(side > 0)) {
        return 0;
    }
    // The limit has to be applied before the cast; infinity, too, becomes one more than the
    // largest side.
    return static_cast<std::int32_t>(std::fmin(side, largestSide));
}

} // namespace

std::int32_t ImageCanvas::truncated(double side) {
    // 2.7 gives 2 here and 3 in roundedUp; 0.4 gives 0 here but 1 there.
    return pixels(std::trunc(side));
}

std::int32_t ImageCanvas::roundedUp(double side) {
    return pixels(std::ceil(side));
}

std::shared_ptr<platform::display::BitmapData> ImageCanvas::create(std::int32_t width, std::int32_t height,
                                                                   bool transparent, std::string_view user) {
    auto bitmap = platform::display::BitmapData::create(width, height, transparent, 0u);
    if (bitmap == nullptr) {
        monitoring::Monitoring::log(
            monitoring::Criticality::warning,
            formatText("{} cannot make a bitmap of \"{}\" x \"{}\" pixels.", user, width, height), "image");
    }
    return bitmap;
}

} // namespace quorvent::display::img
