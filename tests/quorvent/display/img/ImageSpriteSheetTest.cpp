/*
 * Checks an image that is one rectangular frame of a larger atlas shared with other frames. The
 * small atlas is painted so that a wrong offset shows up at once: neighbouring frames differ in
 * colour, and some pixels are transparent. Hit tests, copies, scaled and filtered drawing and
 * extracted bitmaps must all stay inside the frame. A last test covers a frame whose atlas is
 * null.
 */
#include "quorvent/display/img/ImageSpriteSheet.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/filters/GlowFilter.h"
#include "quorvent/display/img/ImageFilters.h"
#include "support/PixelProbe.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvent::display::img {
namespace {

using platform::display::BitmapData;

constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t green = 0xFF00FF00u;
constexpr std::uint32_t blue = 0xFF0000FFu;

// A 12 x 6 atlas: frame "left" at (0, 0, 4, 6) in red with its rightmost column transparent, frame
// "right" at (4, 0, 4, 6) in green, and a blue 3 x 2 frame "inner" at (9, 3) with a hole at its (1, 1).
class ImageSpriteSheetTest : public testing::Test {
protected:
    void SetUp() override {
        // Only three of the frame's four columns are painted, which leaves column 3 transparent
        // next to the green that starts at 4.
        atlas->fillRect({0, 0, 3, 6}, red);
        atlas->fillRect({4, 0, 4, 6}, green);
        atlas->fillRect({9, 3, 3, 2}, blue);
        // The hole at (1, 1) of the frame is (9 + 1, 3 + 1) in the atlas.
        atlas->setPixel32(10, 4, 0);
    }

    // Declared before the frames, which take it on construction. SetUp paints it only afterwards,
    // so the frames have to refer to this bitmap and not to a copy made earlier.
    std::shared_ptr<BitmapData> atlas = BitmapData::create(12, 6, true, 0u);
    ImageSpriteSheet left{atlas, "S", 0, 0, 4, 6};
    ImageSpriteSheet right{atlas, "S", 4, 0, 4, 6};
    ImageSpriteSheet inner{atlas, "S", 9, 3, 3, 2};
    ImageFilters none;
};

TEST_F(ImageSpriteSheetTest, SizeAndIdAreTheFrames) {
    EXPECT_EQ(inner.getWidth(), 3);
    EXPECT_EQ(inner.getHeight(), 2);
    EXPECT_EQ(inner.getSpriteSheetId(), "S");
    const auto raw = std::dynamic_pointer_cast<platform::display::Bitmap>(inner.getRawDisplayObject());
    ASSERT_NE(raw, nullptr);
    // The display object carries the whole atlas, so the frame has to be cut out when drawing.
    EXPECT_EQ(raw->bitmapData(), atlas);
}

TEST_F(ImageSpriteSheetTest, HitTestReadsTheAtlasAtTheFramesOffset) {
    const struct {
        ImageSpriteSheet* image;
        int x;
        int y;
        bool precise;
        bool loose;
    } cases[] = {
        {&left, 3, 0, false, true}, // the transparent column, never the green pixel beside it
        {&left, 2, 5, true, true},    {&left, 4, 0, false, false},  {&left, 0, 6, false, false},
        {&right, 0, 0, true, true},   {&right, 3, 5, true, true},   {&right, -1, 0, false, false},
        {&inner, 0, 0, true, true},   {&inner, 1, 1, false, true},  {&inner, 2, 1, true, true},
        {&inner, 3, 0, false, false}, {&inner, 0, 2, false, false},
    };
    for (const auto& c : cases) {
        // Bounds are checked against the frame before the atlas is read: left at (4, 0) would
        // otherwise find the green of its neighbour, and right at (0, 0) has to read atlas column
        // 4.
        EXPECT_EQ(c.image->mouseHitTest(c.x, c.y), c.precise) << c.image->getWidth() << ": " << c.x << ", " << c.y;
        EXPECT_EQ(c.image->mouseHitTest(c.x, c.y, false), c.loose) << c.image->getWidth() << ": " << c.x << ", " << c.y;
    }
}

TEST_F(ImageSpriteSheetTest, CopyTakesOnlyTheFrame) {
    const auto target = BitmapData::create(8, 8, true, 0u);
    // The 3 x 2 frame lands on columns 2 to 4 and rows 1 to 2, so its hole falls on (3, 2).
    inner.render(*target, 2, 1, 1, 1, none);
    EXPECT_EQ(support::inkBox(*target).x0, 2);
    EXPECT_EQ(support::inkBox(*target).y0, 1);
    EXPECT_EQ(support::inkBox(*target).width(), 3);
    EXPECT_EQ(support::inkBox(*target).height(), 2);
    EXPECT_EQ(target->getPixel32(3, 2), 0u);
    EXPECT_EQ(target->getPixel32(4, 2), blue);
}

TEST_F(ImageSpriteSheetTest, ScaledDrawingShowsNoNeighbouringFrame) {
    const auto target = BitmapData::create(16, 16, true, 0u);
    // Scaling may mix adjacent source pixels, and green lies directly beside this frame in the
    // atlas. Any trace of it in the target means that the drawing reached past the frame.
    left.render(*target, 0, 0, 2, 2, none);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(support::greenOf(target->getPixel32(x, y)), 0u) << x << ", " << y;
        }
    }
    EXPECT_EQ(target->getPixel32(1, 1), red);
    // Three painted columns doubled end at 6, though the frame itself is 8 wide, and six rows
    // doubled end at 12. The threshold leaves out faint edge pixels.
    EXPECT_EQ(support::inkBox(*target, 0x80).x1, 6);
    EXPECT_EQ(support::inkBox(*target, 0x80).y1, 12);
}

TEST_F(ImageSpriteSheetTest, FiltersApplyToTheFrameAndAreDroppedAfterwards) {
    ImageFilters filters;
    filters.add(std::make_shared<platform::filters::GlowFilter>(0xFFFFFF, 1.0, 4, 4, 4));
    const auto target = BitmapData::create(16, 12, true, 0u);
    right.render(*target, 6, 3, 1, 1, filters);
    EXPECT_EQ(target->getPixel32(7, 4), green);
    // Two columns left of the frame, which starts at 6, so this is the glow.
    EXPECT_GT(support::alphaOf(target->getPixel32(4, 5)), 0x40u);
    const auto& raw = *right.getRawDisplayObject();
    EXPECT_TRUE(raw.filters().empty());
    // The cut to the frame is set only for the drawing and has to be taken off again, like the
    // filters.
    EXPECT_FALSE(raw.scrollRect().has_value());
}

TEST_F(ImageSpriteSheetTest, GetImageIsAlwaysANewBitmapOfTheFrame) {
    // Even at scale one the frame is copied out, because the atlas holds other frames as well.
    const auto first = inner.getImage(1, 1);
    const auto second = inner.getImage(1, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->width(), 3);
    EXPECT_EQ(first->height(), 2);
    EXPECT_EQ(first->getPixel32(0, 0), blue);
    EXPECT_EQ(first->getPixel32(1, 1), 0u);

    const auto half = right.getImage(0.5, 0.5);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width(), 2);
    EXPECT_EQ(half->height(), 3);
    EXPECT_EQ(half->getPixel32(1, 2), green);
    // 3 * 0.5 is 1.5, truncated to 1.
    EXPECT_EQ(inner.getImage(0.5, 0.5)->width(), 1);
}

TEST(ImageSpriteSheetWithoutAtlas, DrawsNothingAndHitsOnlyLoosely) {
    testsupport::RecordingLog log;
    ImageSpriteSheet image(nullptr, "late", 0, 0, 4, 4);
    const auto target = BitmapData::create(4, 4, true, 0u);
    image.render(*target, 0, 0, 1, 1, ImageFilters());
    image.render(*target, 0, 0, 2, 2, ImageFilters());
    EXPECT_EQ(support::inkBox(*target).x0, -1);
    EXPECT_FALSE(image.mouseHitTest(1, 1));
    // The bounds come from the frame's given size and need no atlas, whereas the precise test has
    // no pixel to read and fails.
    EXPECT_TRUE(image.mouseHitTest(1, 1, false));
    EXPECT_EQ(image.getImage(1, 1), nullptr);
    EXPECT_TRUE(log.contains("warning", "Frame of sprite sheet \"late\" has no atlas bitmap yet."));
}

} // namespace
} // namespace quorvent::display::img
