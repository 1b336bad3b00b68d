#pragma once

#include "quorvent/display/img/Fwd.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/tools/assets/WithOffset.h"
#include "quorvent/tools/math/Rectangle.h"

#include <memory>
#include <vector>

namespace quorvent::iso::composition::utils {

// Makes one frame of a composed model by drawing its element images one over the other, the first
// underneath, into a new bitmap that just covers them all.
class SimpleComposer {
public:
    using Frame = tools::assets::WithOffset<display::img::ImageInterface>;
    using Frames = std::vector<std::shared_ptr<Frame>>;

    // The left, top, right and bottom edges of the union of the images at their whole-pixel offsets,
    // stored as x, y, width and height. Entries without an image are left out.
    static void computeBoundingRect(const Frames& images, tools::math::Rectangle& rect);
    // The target gets the composed image and its offsets; it is left as it was when no entry has an
    // image or the union has no pixel.
    void compose(Frame& target, const Frames& images);

private:
    // The empty filter list every image is drawn with.
    static const display::img::ImageFilters& noFilters();
};

} // namespace quorvent::iso::composition::utils
