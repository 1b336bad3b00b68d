/*
 * Composes in two passes over the images: the first finds the box that covers them, the second
 * draws them into a bitmap of that size. The box's left and top edges become the target's offsets.
 */
#include "quorvent/iso/composition/utils/SimpleComposer.h"

#include "platform/display/BitmapData.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageCanvas.h"
#include "quorvent/display/img/ImageFilters.h"

#include <algorithm>
#include <cmath>

namespace quorvent::iso::composition::utils {

using display::img::ImageCanvas;

const display::img::ImageFilters& SimpleComposer::noFilters() {
    static const display::img::ImageFilters none;
    return none;
}

// The width and height fields hold right and bottom edges. An image at x 10 that is 20 wide and
// one at x -5 that is 8 wide give x = -5 and width = 30.
void SimpleComposer::computeBoundingRect(const Frames& images, tools::math::Rectangle& rect) {
    bool first = true;
    for (const auto& image : images) {
        if (image == nullptr || image->datas == nullptr) {
            continue;
        }
        const double left = image->getOffsetX();
        const double top = image->getOffsetY();
        const double right = left + image->datas->getWidth();
        const double bottom = top + image->datas->getHeight();
        // The first image replaces whatever the rectangle held, so old values cannot widen the
        // union.
        if (first) {
            rect.set(left, top, right, bottom);
            first = false;
            continue;
        }
        rect.set(std::min(rect.x, left), std::min(rect.y, top), std::max(rect.width, right),
                 std::max(rect.height, bottom));
    }
}

void SimpleComposer::compose(Frame& target, const Frames& images) {
    // Without an image computeBoundingRect would not set the edges, so this case leaves early.
    const bool anyImage = std::any_of(images.begin(), images.end(),
                                      [](const auto& image) { return image != nullptr && image->datas != nullptr; });
    if (!anyImage) {
        return;
    }
    tools::math::Rectangle edges;
    computeBoundingRect(images, edges);
    const double left = edges.x;
    const double top = edges.y;
    // Subtracting the left edge from the right one gives the true width, such as 30 - (-5) = 35.
    auto bitmap = ImageCanvas::create(ImageCanvas::roundedUp(edges.width - left),
                                      ImageCanvas::roundedUp(edges.height - top), true, "SimpleComposer.compose");
    if (bitmap == nullptr) {
        return;
    }
    for (const auto& image : images) {
        if (image != nullptr && image->datas != nullptr) {
            // Subtracting left and top moves the box's corner to the bitmap's origin, also for
            // negative offsets.
            image->datas->render(*bitmap, image->getRealOffsetX() - left, image->getRealOffsetY() - top, 1, 1,
                                 noFilters(), false);
        }
    }
    // The target changes only after all drawing is done, so a failed bitmap creation leaves it
    // untouched.
    target.datas = std::make_shared<display::img::ImageBitmap>(std::move(bitmap));
    target.setOffsetX(left);
    target.setOffsetY(top);
}

} // namespace quorvent::iso::composition::utils
