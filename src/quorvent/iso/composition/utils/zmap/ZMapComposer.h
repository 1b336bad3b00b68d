#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/iso/composition/utils/zmap/ZMap.h"
#include "quorvent/tools/assets/WithOffset.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quorvent::iso::composition::utils::zmap {

// Merges the element frames of one animation frame pixel by pixel: at each pixel the element whose depth
// map puts it nearest is in front, and up to two more show through its transparency. With relative maps
// a smaller rank is nearer, with absolute ones a greater depth; depth 0 means no pixel, and at equal
// depth the lower element index is nearer. One composer serves one composition at a time.
class ZMapComposer {
public:
    using Frame = tools::assets::WithOffset<display::img::ImageInterface>;
    using Frames = std::vector<std::shared_ptr<Frame>>;
    using MapFrame = tools::assets::WithOffset<ZMap>;
    using MapFrames = std::vector<std::shared_ptr<MapFrame>>;
    using BitmapFrame = tools::assets::WithOffset<platform::display::BitmapData>;

    // Fills result from as many elements as the shorter list holds: images[i] is drawn by zmaps[i].
    // Entries without an image or a map count as empty.
    void compose(Frame& result, const Frames& images, const MapFrames& zmaps);
    // Each image at scale 1 with its whole offsets, in entries taken from the pool; they go back to it at
    // the end of the next composition, so keep them no longer.
    std::vector<std::shared_ptr<BitmapFrame>> convertToBitmap(const Frames& images);
    // Elements with the lowest, second and third lowest depth other than 0 at frame pixel (x, y); -1 where
    // there is none.
    [[nodiscard]] std::array<std::int32_t, 3> GetLowestDepths(std::span<const std::shared_ptr<MapFrame>> zmaps,
                                                              std::int32_t x, std::int32_t y) const;
    // Elements with the highest and second highest depth other than 0; -1 where there is none.
    [[nodiscard]] std::array<std::int32_t, 2> GetHighestDepths(std::span<const std::shared_ptr<MapFrame>> zmaps,
                                                               std::int32_t x, std::int32_t y) const;
    // Un-premultiplied front over back: alphas add up to at most 255; each colour channel is
    // (front * front alpha + back * (255 - front alpha)) / 256, rounded down.
    [[nodiscard]] static std::uint32_t blend(std::uint32_t front, std::uint32_t back);

private:
    // What the per-pixel loop reads of one element, without reference counting.
    struct Element {
        const ZMap* map = nullptr;
        std::int32_t mapX = 0;
        std::int32_t mapY = 0;
        const std::uint32_t* pixels = nullptr;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t imageX = 0;
        std::int32_t imageY = 0;
    };
    struct Box {
        std::int64_t minX = 0;
        std::int64_t minY = 0;
        std::int64_t maxX = 0;
        std::int64_t maxY = 0;
        // An element spanning the whole box, or -1.
        std::int32_t cover = -1;
    };

    static Element mapElement(const MapFrame* zmap);
    static std::uint32_t depth(const Element& element, std::int64_t x, std::int64_t y);
    // Ranks of the elements by their depths at one pixel, depths[0] to depths[count - 1].
    static std::array<std::int32_t, 3> lowest(const std::uint32_t* depths, std::size_t count);
    static std::array<std::int32_t, 2> highest(const std::uint32_t* depths, std::size_t count);
    // False when no element has pixels.
    bool boundingBox(const std::vector<std::shared_ptr<BitmapFrame>>& bitmaps, Box& box) const;
    void gatherElements(const std::vector<std::shared_ptr<BitmapFrame>>& bitmaps, const MapFrames& zmaps);
    // Copies the cover element outside the others' union and gives back the part left to merge.
    void copyCover(platform::display::BitmapData& target, const Box& box,
                   const std::vector<std::shared_ptr<BitmapFrame>>& bitmaps, std::int32_t& left, std::int32_t& top,
                   std::int32_t& right, std::int32_t& bottom) const;
    void merge(platform::display::BitmapData& target, const Box& box, std::int32_t left, std::int32_t top,
               std::int32_t right, std::int32_t bottom);
    // Reads, for one row of the frame, every element's depths from x on and its row of pixels.
    void readRow(std::int64_t x, std::int64_t y, std::int32_t width);
    // The element's pixel at frame column x of the row read.
    [[nodiscard]] std::uint32_t pixel(std::int32_t element, std::int64_t x) const;
    [[nodiscard]] std::uint32_t mergedPixel(const std::array<std::int32_t, 3>& ranks, std::int64_t x) const;
    void releaseBitmaps();

    bool m_RelativeHeight = false;
    std::int32_t m_Count = 0;
    std::vector<std::shared_ptr<BitmapFrame>> m_bitmapFromPool;
    std::vector<Element> m_elements;
    // Scratch of the row being merged: the depths of every element at one pixel after those at the pixel
    // before, and each element's pixel row (null where it has none).
    std::vector<std::uint32_t> m_rowDepths;
    std::vector<const std::uint32_t*> m_rowPixels;
};

} // namespace quorvent::iso::composition::utils::zmap
