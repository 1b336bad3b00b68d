/*
 * Flattens several offset images into one, using their depth maps to choose which images show at
 * each pixel. A composition turns the images into bitmaps, finds the box around them, copies
 * outright the parts only one image can reach, and merges the rest row by row. For each row the
 * depths and pixel pointers of the elements go into scratch members, from which the elements are
 * ranked and the front ones blended. One index ties an element's image, map, bitmap and rank
 * together, so empty entries keep their place.
 */
#include "quorvent/iso/composition/utils/zmap/ZMapComposer.h"

#include "platform/display/Argb.h"
#include "platform/display/BitmapData.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageCanvas.h"
#include "quorvent/tools/container/Pool.h"

#include <algorithm>
#include <limits>

namespace quorvent::iso::composition::utils::zmap {

using platform::display::Argb;
using platform::display::BitmapData;
using tools::container::Pool;

namespace {

constexpr std::uint32_t opaque = 255;
constexpr std::uint32_t noDepth = 0xFFFFFFFFu;

std::uint32_t alphaOf(std::uint32_t argb) {
    return argb >> 24;
}

// The box is measured in 64 bits because 32-bit offsets can lie further apart than 32 bits hold: a
// span from -2000000000 to 2000000000 is 4000000000 long and is cut to 2147483647.
std::int32_t side(std::int64_t length) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(length, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void ZMapComposer::compose(Frame& result, const Frames& images, const MapFrames& zmaps) {
    m_Count = static_cast<std::int32_t>(std::min(images.size(), zmaps.size()));
    if (m_Count == 1) {
        result.copy(images.front() == nullptr ? Frame() : *images.front());
        return;
    }
    result.datas = nullptr;
    result.setOffsetX(0);
    result.setOffsetY(0);
    if (m_Count == 0) {
        return;
    }
    auto bitmaps = convertToBitmap(images);
    Box box;
    if (boundingBox(bitmaps, box)) {
        auto target = display::img::ImageCanvas::create(side(box.maxX - box.minX), side(box.maxY - box.minY), true,
                                                        "ZMapComposer.compose");
        if (target != nullptr) {
            gatherElements(bitmaps, zmaps);
            const MapFrame* first = zmaps.front().get();
            // The first map decides for the whole composition whether depths are relative, so the
            // maps of one composition have to agree. Without a first map the depths count as
            // absolute.
            m_RelativeHeight = first != nullptr && first->datas != nullptr && first->datas->IsRelativeHeight();
            std::int32_t left = 0;
            std::int32_t top = 0;
            std::int32_t right = target->width();
            std::int32_t bottom = target->height();
            if (box.cover >= 0) {
                copyCover(*target, box, bitmaps, left, top, right, bottom);
            }
            merge(*target, box, left, top, right, bottom);
            result.datas = std::make_shared<display::img::ImageBitmap>(std::move(target));
        }
        result.setOffsetX(static_cast<double>(box.minX));
        result.setOffsetY(static_cast<double>(box.minY));
    }
    // The elements and rows hold raw pointers into the bitmaps, so they are emptied before the
    // bitmaps are let go. The local references are dropped before the entries return to the pool,
    // so that this call keeps no hold on a pooled entry.
    m_elements.clear();
    m_rowPixels.clear();
    bitmaps.clear();
    releaseBitmaps();
}

// Every image gets an entry, even a null one, so that an entry's index stays the element's index.
// The entries are also listed in m_bitmapFromPool, which is how releaseBitmaps finds them later.
std::vector<std::shared_ptr<ZMapComposer::BitmapFrame>> ZMapComposer::convertToBitmap(const Frames& images) {
    std::vector<std::shared_ptr<BitmapFrame>> bitmaps;
    bitmaps.reserve(images.size());
    for (const auto& image : images) {
        auto entry = Pool::get<BitmapFrame>();
        entry->datas = image == nullptr || image->datas == nullptr ? nullptr : image->datas->getImage(1, 1);
        entry->setOffsetX(image == nullptr ? 0 : image->getOffsetX());
        entry->setOffsetY(image == nullptr ? 0 : image->getOffsetY());
        m_bitmapFromPool.push_back(entry);
        bitmaps.push_back(std::move(entry));
    }
    return bitmaps;
}

std::array<std::int32_t, 3> ZMapComposer::GetLowestDepths(std::span<const std::shared_ptr<MapFrame>> zmaps,
                                                          std::int32_t x, std::int32_t y) const {
    std::vector<std::uint32_t> at;
    for (const auto& zmap : zmaps) {
        at.push_back(depth(mapElement(zmap.get()), x, y));
    }
    return lowest(at.data(), at.size());
}

std::array<std::int32_t, 2> ZMapComposer::GetHighestDepths(std::span<const std::shared_ptr<MapFrame>> zmaps,
                                                           std::int32_t x, std::int32_t y) const {
    std::vector<std::uint32_t> at;
    for (const auto& zmap : zmaps) {
        at.push_back(depth(mapElement(zmap.get()), x, y));
    }
    return highest(at.data(), at.size());
}

// Red 200 at alpha 128 over red 100 at alpha 255 gives (200 * 128 + 100 * 127) / 256 = 149, and
// the alphas sum to 383 and are held at 255. Dividing by 256 takes a little off, so 255 over 255
// gives 254; mergedPixel does not blend where one pixel alone decides.
std::uint32_t ZMapComposer::blend(std::uint32_t front, std::uint32_t back) {
    const std::uint32_t frontAlpha = alphaOf(front);
    const auto channel = [&](int shift) {
        return ((((front >> shift) & 0xFFu) * frontAlpha + ((back >> shift) & 0xFFu) * (opaque - frontAlpha)) >> 8)
               << shift;
    };
    return std::min(frontAlpha + alphaOf(back), opaque) << 24 | channel(16) | channel(8) | channel(0);
}

// Only the map half of the element is filled. The image half keeps its zeros and null until
// gatherElements sets it, and a null zmap leaves map null, which reads as depth 0.
ZMapComposer::Element ZMapComposer::mapElement(const MapFrame* zmap) {
    Element element;
    if (zmap != nullptr) {
        element.map = zmap->datas.get();
        element.mapX = zmap->getOffsetX();
        element.mapY = zmap->getOffsetY();
    }
    return element;
}

std::uint32_t ZMapComposer::depth(const Element& element, std::int64_t x, std::int64_t y) {
    if (element.map == nullptr) {
        return 0;
    }
    // Anything left of or above the map reads 0, as does anything at or beyond the largest width.
    const auto mapCoordinate = [](std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -1, std::numeric_limits<std::int32_t>::max()));
    };
    return element.map->GetZ(mapCoordinate(x - element.mapX), mapCoordinate(y - element.mapY));
}

// Keeps the best three so far in order and shifts them down when a nearer one arrives. The
// comparisons are strict, so an equal depth ranks behind the earlier index. Depths 5, 0, 3, 5
// start with index 0 in front, skip index 1, and end as ranks 2, 0, 3.
std::array<std::int32_t, 3> ZMapComposer::lowest(const std::uint32_t* depths, std::size_t count) {
    std::array<std::int32_t, 3> ranks = {-1, -1, -1};
    std::array<std::uint32_t, 3> nearest = {noDepth, noDepth, noDepth};
    if (count == 0) {
        return ranks;
    }
    if (depths[0] != 0) {
        ranks[0] = 0;
        nearest[0] = depths[0];
    }
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint32_t z = depths[i];
        const auto rank = static_cast<std::int32_t>(i);
        if (z == 0) {
            continue;
        }
        if (z < nearest[0]) {
            ranks = {rank, ranks[0], ranks[1]};
            nearest = {z, nearest[0], nearest[1]};
        } else if (z < nearest[1]) {
            ranks = {ranks[0], rank, ranks[1]};
            nearest = {nearest[0], z, nearest[1]};
        } else if (z < nearest[2]) {
            ranks[2] = rank;
            nearest[2] = z;
        }
    }
    return ranks;
}

// Starting from 0 with strict comparisons leaves out depth 0 without a test of its own and keeps
// the earlier index ahead on a tie. Depths 5, 0, 9, 9 give ranks 2, 3: index 2 pushes 0 to second
// place, then index 3 ties with the first but beats 5.
std::array<std::int32_t, 2> ZMapComposer::highest(const std::uint32_t* depths, std::size_t count) {
    std::array<std::int32_t, 2> ranks = {-1, -1};
    std::array<std::uint32_t, 2> nearest = {0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t z = depths[i];
        const auto rank = static_cast<std::int32_t>(i);
        if (z > nearest[0]) {
            ranks = {rank, ranks[0]};
            nearest = {z, nearest[0]};
        } else if (z > nearest[1]) {
            ranks[1] = rank;
            nearest[1] = z;
        }
    }
    return ranks;
}

bool ZMapComposer::boundingBox(const std::vector<std::shared_ptr<BitmapFrame>>& bitmaps, Box& box) const {
    bool first = true;
    for (std::int32_t i = 0; i < m_Count; ++i) {
        const BitmapFrame& entry = *bitmaps[static_cast<std::size_t>(i)];
        if (entry.datas == nullptr) {
            continue;
        }
        const std::int64_t x = entry.getOffsetX();
        const std::int64_t y = entry.getOffsetY();
        const std::int64_t right = x + entry.datas->width();
        const std::int64_t bottom = y + entry.datas->height();
        // The first bitmap sets the box outright, since growing it from zeros would pull the
        // frame's origin into it.
        if (first) {
            box = {x, y, right, bottom, i};
            first = false;
            continue;
        }
        // An element reaching all four sides becomes the cover, the later one on a tie. One that
        // sticks out without doing so leaves no cover, and any other keeps the present one. If the
        // box runs from 0 to 10 on both axes, an element from -2 to 12 becomes the cover, while
        // one from 5 to 15 leaves none.
        const int touches = (x <= box.minX) + (right >= box.maxX) + (y <= box.minY) + (bottom >= box.maxY);
        const bool extends = x < box.minX || right > box.maxX || y < box.minY || bottom > box.maxY;
        box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, right), std::max(box.maxY, bottom),
               touches == 4 ? i : (extends ? -1 : box.cover)};
    }
    return !first;
}

// Pushes one element per index, even without a bitmap, because merge steps through the depths by
// m_Count while readRow lays them out by m_elements.size(), and the two must be equal.
void ZMapComposer::gatherElements(const std::vector<std::shared_ptr<BitmapFrame>>& bitmaps, const MapFrames& zmaps) {
    m_elements.clear();
    for (std::int32_t i = 0; i < m_Count; ++i) {
        Element element = mapElement(zmaps[static_cast<std::size_t>(i)].get());
        const BitmapFrame& entry = *bitmaps[static_cast<std::size_t>(i)];
        if (entry.datas != nullptr) {
            const BitmapData& bitmap = *entry.datas;
            element.pixels = bitmap.pixels().data();
            element.width = bitmap.width();
            element.height = bitmap.height();
            element.imageX = entry.getOffsetX();
            element.imageY = entry.getOffsetY();
        }
        m_elements.push_back(element);
    }
}

// The cover's corner is the box's corner, so source and target rectangles are the same. In a 100
// by 80 box, another image of 30 by 40 at 20, 10 leaves bands of 100 by 10 above, 100 by 30 below,
// 20 by 40 left and 50 by 40 right, and merge gets the 30 by 40 between them. Depth maps play no
// part in the bands.
void ZMapComposer::copyCover(BitmapData& target, const Box& box,
                             const std::vector<std::shared_ptr<BitmapFrame>>& bitmaps, std::int32_t& left,
                             std::int32_t& top, std::int32_t& right, std::int32_t& bottom) const {
    bool any = false;
    for (std::int32_t i = 0; i < m_Count; ++i) {
        const BitmapFrame& entry = *bitmaps[static_cast<std::size_t>(i)];
        if (i == box.cover || entry.datas == nullptr) {
            continue;
        }
        const auto x = static_cast<std::int32_t>(entry.getOffsetX() - box.minX);
        const auto y = static_cast<std::int32_t>(entry.getOffsetY() - box.minY);
        const std::int32_t r = x + entry.datas->width();
        const std::int32_t b = y + entry.datas->height();
        left = any ? std::min(left, x) : x;
        top = any ? std::min(top, y) : y;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    if (!any) {
        left = top = right = bottom = 0;
    }
    const BitmapData& cover = *bitmaps[static_cast<std::size_t>(box.cover)]->datas;
    const auto band = [&](std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
        if (width > 0 && height > 0) {
            target.copyPixels(cover, {double(x), double(y), double(width), double(height)}, {double(x), double(y)});
        }
    };
    const std::int32_t width = target.width();
    const std::int32_t height = target.height();
    band(0, 0, width, top);
    band(0, bottom, width, height - bottom);
    band(0, top, left, bottom - top);
    band(right, top, width - right, bottom - top);
}

void ZMapComposer::merge(BitmapData& target, const Box& box, std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) {
    const std::span<std::uint32_t> out = target.pixels();
    const std::int32_t width = right - left;
    const auto count = static_cast<std::size_t>(m_Count);
    for (std::int32_t y = top; y < bottom; ++y) {
        readRow(box.minX + left, box.minY + y, width);
        std::uint32_t* row = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width());
        for (std::int32_t i = 0; i < width; ++i) {
            // Depths lie pixel by pixel: with 3 elements, pixel 2 has its depths at indices 6 to
            // 8, ready to be ranked as one run.
            const std::uint32_t* depths = m_rowDepths.data() + static_cast<std::size_t>(i) * count;
            std::array<std::int32_t, 3> ranks = {-1, -1, -1};
            if (m_RelativeHeight) {
                ranks = lowest(depths, count);
            } else {
                const auto two = highest(depths, count);
                ranks = {two[0], two[1], -1};
            }
            row[left + i] = mergedPixel(ranks, box.minX + left + i);
        }
    }
}

void ZMapComposer::readRow(std::int64_t x, std::int64_t y, std::int32_t width) {
    const std::size_t count = m_elements.size();
    m_rowDepths.assign(count * static_cast<std::size_t>(width), 0u);
    m_rowPixels.resize(count);
    for (std::size_t e = 0; e < count; ++e) {
        const Element& element = m_elements[e];
        const std::int64_t imageY = y - element.imageY;
        m_rowPixels[e] =
            imageY < 0 || imageY >= element.height
                ? nullptr
                : element.pixels + static_cast<std::size_t>(imageY) * static_cast<std::size_t>(element.width);
        if (element.map == nullptr) {
            continue;
        }
        const std::int64_t mapY = y - element.mapY;
        if (mapY < 0 ||
            mapY >= std::min<std::int64_t>(element.map->GetHeight(), std::numeric_limits<std::int32_t>::max())) {
            continue;
        }
        // Only the columns the map has are read.
        const std::int64_t mapX = x - element.mapX;
        const std::int64_t mapWidth =
            std::min<std::int64_t>(element.map->GetWidth(), std::numeric_limits<std::int32_t>::max());
        // Columns first up to end lie over the map. For a row of 10 columns starting at 10 and a
        // map at 13 that is 4 wide, mapX is -3, so first is 3, end is 7 and map columns 0 to 3 are
        // read. The values are written count apart, so each lands in its own pixel's run.
        const auto first = static_cast<std::int32_t>(std::clamp<std::int64_t>(-mapX, 0, width));
        const auto end = static_cast<std::int32_t>(std::clamp<std::int64_t>(mapWidth - mapX, 0, width));
        if (first < end) {
            element.map->GetZRow(static_cast<std::int32_t>(mapX + first), static_cast<std::int32_t>(mapY), end - first,
                                 m_rowDepths.data() + static_cast<std::size_t>(first) * count + e, count);
        }
    }
}

// A place outside the image gives transparent 0 even if the element's map has a depth there, so
// map and image need not be the same size.
std::uint32_t ZMapComposer::pixel(std::int32_t element, std::int64_t x) const {
    const std::uint32_t* row = m_rowPixels[static_cast<std::size_t>(element)];
    const std::int64_t imageX = x - m_elements[static_cast<std::size_t>(element)].imageX;
    if (row == nullptr || imageX < 0 || imageX >= m_elements[static_cast<std::size_t>(element)].width) {
        return 0;
    }
    return row[imageX];
}

// Pixels are stored premultiplied while blend wants them un-premultiplied, so only pixels that are
// really blended are converted. A fully transparent pixel at the front is passed over rather than
// blended, since blending at alpha 0 would turn a 255 below it into 254. With absolute depths the
// third rank is -1 throughout.
std::uint32_t ZMapComposer::mergedPixel(const std::array<std::int32_t, 3>& ranks, std::int64_t x) const {
    if (ranks[0] < 0) {
        return 0;
    }
    const std::uint32_t front = pixel(ranks[0], x);
    const std::uint32_t frontAlpha = alphaOf(front);
    if (frontAlpha == opaque || ranks[1] < 0) {
        return front;
    }
    if (frontAlpha > 0) {
        const std::uint32_t two = blend(Argb::unpremultiply(front), Argb::unpremultiply(pixel(ranks[1], x)));
        if (alphaOf(two) == opaque || ranks[2] < 0) {
            return Argb::premultiply(two);
        }
        return Argb::premultiply(blend(two, Argb::unpremultiply(pixel(ranks[2], x))));
    }
    const std::uint32_t second = pixel(ranks[1], x);
    const std::uint32_t secondAlpha = alphaOf(second);
    if (secondAlpha == opaque || ranks[2] < 0) {
        return second;
    }
    if (secondAlpha > 0) {
        return Argb::premultiply(blend(Argb::unpremultiply(second), Argb::unpremultiply(pixel(ranks[2], x))));
    }
    return pixel(ranks[2], x);
}

void ZMapComposer::releaseBitmaps() {
    for (auto& entry : m_bitmapFromPool) {
        entry->datas = nullptr;
        Pool::release(nullptr, entry);
    }
    m_bitmapFromPool.clear();
}

} // namespace quorvent::iso::composition::utils::zmap
