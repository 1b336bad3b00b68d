#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {

// Where two pictures of one size differ: the least rectangle of whole pixels holding every pixel that is not the
// same in both; empty when they are alike. What a window must show again of a new picture.
class PictureDifference {
public:
    // Only what lies within `within` (whole pixels) is read: they must be alike elsewhere.
    [[nodiscard]] static geom::Rectangle between(const BitmapData& picture, const BitmapData& before,
                                                 const geom::Rectangle& within);
};

} // namespace platform::display
