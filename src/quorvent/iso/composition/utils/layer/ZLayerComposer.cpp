/*
 * Paints the zones of several element frames onto one canvas that encloses all their bitmaps.
 * Compose first measures the common box, then has mergeByPosition put the layers of all stacks in
 * painting order, and passes each zone to paintZone, which copies it directly or through its mask.
 * The link from a layer back to its bitmap is the element index that mergeByPosition writes into
 * the layer itself. That mark is overwritten by each merge and is a single field, so a layer
 * object must belong to one stack only and must not be merged by two threads at once.
 */
#include "quorvent/iso/composition/utils/layer/ZLayerComposer.h"

#include "platform/display/BitmapData.h"
#include "quorvent/display/img/ImageCanvas.h"
#include "quorvent/iso/composition/utils/layer/ZLayerZone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quorvent::iso::composition::utils::layer {

using platform::display::BitmapData;

namespace {

// Premultiplied source over destination, the source first scaled by a mask alpha.
std::uint32_t maskedOver(std::uint32_t source, std::uint32_t maskAlpha, std::uint32_t destination) {
    // Multiplies by maskAlpha / 255 with rounding: 255 under a mask of 128 gives 128. A mask of
    // 255 leaves the source unchanged, and one of 0 leaves the destination unchanged.
    const auto scaled = [&](int shift) { return ((source >> shift & 0xFFu) * maskAlpha + 127u) / 255u; };
    const std::uint32_t alpha = scaled(24);
    const auto channel = [&](int shift) {
        // The sum stays within 255 only because a premultiplied channel never exceeds its alpha; a
        // larger one would carry into the neighbouring channel. Source alpha 128 over an opaque
        // pixel gives 128 + 127 = 255.
        return (scaled(shift) + ((destination >> shift & 0xFFu) * (255u - alpha) + 127u) / 255u) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

// Paints a zone through its mask: the mask's pixel (0, 0) lies over the zone's top-left pixel, and
// nothing is painted outside the mask.
void paintMasked(BitmapData& target, const BitmapData& source, const BitmapData& mask, std::int32_t zoneX,
                 std::int32_t zoneY, std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y) {
    const auto out = target.pixels();
    const auto in = source.pixels();
    for (std::int32_t j = 0; j < std::min(height, mask.height()); ++j) {
        for (std::int32_t i = 0; i < std::min(width, mask.width()); ++i) {
            // Added in 64 bits because clampedInt may return the limits of int32, where adding i
            // would overflow.
            const std::int64_t sx = std::int64_t{zoneX} + i;
            const std::int64_t sy = std::int64_t{zoneY} + j;
            const std::int64_t dx = std::int64_t{x} + i;
            const std::int64_t dy = std::int64_t{y} + j;
            // Pixels off either bitmap are skipped one by one instead of moving the start, which
            // keeps the mask aligned with the zone.
            if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height() || dx < 0 || dy < 0 ||
                dx >= target.width() || dy >= target.height()) {
                continue;
            }
            std::uint32_t& pixel = out[static_cast<std::size_t>(dy * target.width() + dx)];
            pixel =
                maskedOver(in[static_cast<std::size_t>(sy * source.width() + sx)], mask.getPixel32(i, j) >> 24, pixel);
        }
    }
}

// Rounds down, so -0.5 becomes -1, and clamps first because casting a double out of range is
// undefined. NaN fails the comparison and becomes the minimum, which as a width or height paints
// nothing.
std::int32_t clampedInt(double value) {
    if (!(value > std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return value >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                             : static_cast<std::int32_t>(std::floor(value));
}

} // namespace

std::shared_ptr<ZLayerComposer::BitmapFrame> ZLayerComposer::Compose(
    const std::vector<std::shared_ptr<BitmapFrame>>& images, const std::vector<std::shared_ptr<LayerFrame>>& layers) {
    const std::size_t count = std::min(images.size(), layers.size());
    if (count == 0) {
        return nullptr;
    }
    // With a single element there is nothing to merge, so its layers are not consulted, not even
    // for negative positions.
    if (count == 1) {
        return images.front() == nullptr ? nullptr : std::make_shared<BitmapFrame>(images.front()->clone());
    }
    // Marks whether a bitmap has been met yet: the first one sets the box outright, since the
    // initial zeros would stretch it to the origin. Bitmaps 20 wide at x 10 and 8 wide at x -5
    // give -5 to 30, a canvas 35 wide.
    bool any = false;
    std::int64_t minX = 0;
    std::int64_t minY = 0;
    std::int64_t maxX = 0;
    std::int64_t maxY = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (images[i] == nullptr || images[i]->datas == nullptr) {
            continue;
        }
        const std::int64_t x = images[i]->getOffsetX();
        const std::int64_t y = images[i]->getOffsetY();
        minX = any ? std::min(minX, x) : x;
        minY = any ? std::min(minY, y) : y;
        maxX = any ? std::max(maxX, x + images[i]->datas->width()) : x + images[i]->datas->width();
        maxY = any ? std::max(maxY, y + images[i]->datas->height()) : y + images[i]->datas->height();
        any = true;
    }
    if (!any) {
        return nullptr;
    }
    const auto side = [](std::int64_t length) {
        return static_cast<std::int32_t>(std::min<std::int64_t>(length, std::numeric_limits<std::int32_t>::max()));
    };
    auto target =
        display::img::ImageCanvas::create(side(maxX - minX), side(maxY - minY), true, "ZLayerComposer.Compose");
    if (target == nullptr) {
        return nullptr;
    }
    // The index is valid for layers too: a marked layer came from a stack that was present, so
    // layers[k] needs no null check.
    for (ZLayer* layer : mergeByPosition(layers, count)) {
        const auto k = static_cast<std::size_t>(layer->GetTemporaryElemIndex());
        if (images[k] == nullptr || images[k]->datas == nullptr) {
            continue;
        }
        for (const ZLayerZone& zone : layer->GetZones()) {
            // The zone is read from the bitmap at its own coordinates, while its destination adds
            // the layer frame's offset and is counted from the corner of the box. With minX -5,
            // offset 10 and zone x 4 it lands at 19.
            paintZone(*target, *images[k]->datas, zone,
                      zone.m_Rectangle.x - static_cast<double>(minX) + layers[k]->getOffsetX(),
                      zone.m_Rectangle.y - static_cast<double>(minY) + layers[k]->getOffsetY());
        }
    }
    return std::make_shared<BitmapFrame>(std::move(target), static_cast<double>(minX), static_cast<double>(minY));
}

std::vector<ZLayer*> ZLayerComposer::mergeByPosition(const std::vector<std::shared_ptr<LayerFrame>>& layers,
                                                     std::size_t count) {
    // One walk per element from the top of its stack down: popping a copy without copying.
    std::vector<ZLayer::Stack::const_iterator> tops;
    std::vector<ZLayer::Stack::const_iterator> ends;
    for (std::size_t i = 0; i < count; ++i) {
        // An absent stack gets two value-initialised iterators, which compare equal and so count
        // as used up, and the indices stay in step with the elements.
        const bool held = layers[i] != nullptr && layers[i]->datas != nullptr;
        tops.push_back(held ? layers[i]->datas->cbegin() : ZLayer::Stack::const_iterator());
        ends.push_back(held ? layers[i]->datas->cend() : ZLayer::Stack::const_iterator());
    }
    std::vector<ZLayer*> taken;
    for (;;) {
        // Takes the greatest position among the current tops. This yields a full ordering only if
        // each stack falls from its top down, and a negative top ends its element, whatever lies
        // below. On equal positions the lower index is taken first and so painted last: stacks 5,
        // 1 and 5, 3 are painted as 1, 3, 5 of element 1, 5 of element 0.
        std::int64_t best = -1;
        for (std::size_t i = 0; i < count; ++i) {
            if (tops[i] != ends[i] && (*tops[i])->GetPosition() >= 0 &&
                (best < 0 || (*tops[i])->GetPosition() > (*tops[static_cast<std::size_t>(best)])->GetPosition())) {
                best = static_cast<std::int64_t>(i);
            }
        }
        if (best < 0) {
            break;
        }
        // The plain pointer stays valid because only the iterator moves on; the stack still owns
        // the layer.
        ZLayer* layer = (tops[static_cast<std::size_t>(best)]++)->get();
        layer->SetTemporaryElemIndex(static_cast<std::int32_t>(best));
        taken.push_back(layer);
    }
    // Taken from the greatest position down; painted from the lowest up.
    std::reverse(taken.begin(), taken.end());
    return taken;
}

void ZLayerComposer::paintZone(BitmapData& target, const BitmapData& source, const ZLayerZone& zone, double x,
                               double y) {
    const tools::math::Rectangle& rect = zone.m_Rectangle;
    if (zone.m_AlphaMask == nullptr) {
        target.copyPixels(source, {rect.x, rect.y, rect.width, rect.height}, {x, y}, true);
        return;
    }
    // The mask is applied pixel by pixel, so the coordinates are brought to whole numbers here.
    paintMasked(target, source, *zone.m_AlphaMask, clampedInt(rect.x), clampedInt(rect.y), clampedInt(rect.width),
                clampedInt(rect.height), clampedInt(x), clampedInt(y));
}

} // namespace quorvent::iso::composition::utils::layer
