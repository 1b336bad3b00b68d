/*
 * Checks images that each show one frame of a movie clip, where several images may share the clip.
 * Two clips are built in memory from PNG entries and a JSON manifest: one gives each frame its own
 * colour, the other marks in white and black which columns of that frame stay visible. The tests
 * draw images onto a target or ask for bitmaps, then read single pixels back. The clip's current
 * frame and filters are shared state, so several tests also look at the clip after a draw.
 */
#include "quorvent/display/img/ImageVideoSWF.h"

#include "platform/display/BitmapData.h"
#include "platform/display/ClipPackage.h"
#include "platform/display/MovieClip.h"
#include "platform/display/PngCodec.h"
#include "platform/filters/GlowFilter.h"
#include "quorvent/display/img/ImageFilters.h"
#include "support/PixelProbe.h"
#include "support/RecordingLog.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvent::display::img {
namespace {

using platform::display::BitmapData;
using platform::display::ClipPackage;
using platform::display::MovieClip;
using support::alphaOf;

constexpr int frames = 8;
// The odd width makes half scale fall between pixels: 101 * 0.5 is 50.5, which the scaling test
// expects as 51.
constexpr int width = 101;
constexpr int height = 6;
constexpr std::uint32_t blue = 0xFF0000FFu;

// Opaque, and different on every frame.
std::uint32_t colourOf(int frame) {
    // The shift binds tighter than the |, so the frame number lands in the red byte: frame 3 gives
    // 3 * 0x1E = 0x5A and thus 0xFF5A0040. Frame 8 gives 0xF0; from frame 9 on the product would
    // run over into alpha.
    return 0xFF000000u | (static_cast<std::uint32_t>(frame) * 0x1Eu) << 16 | 0x40u;
}

std::vector<std::uint8_t> png(int w, int h, std::uint32_t argb) {
    return platform::display::PngCodec::encode(*BitmapData::create(w, h, true, argb));
}

std::shared_ptr<MovieClip> clipOf(ClipPackage::Entries entries, const std::string& manifest) {
    entries["clip.json"] = std::vector<std::uint8_t>(manifest.begin(), manifest.end());
    std::string error;
    const auto package = ClipPackage::read(entries, error);
    // ASSERT_NE cannot be used in a function that returns a value, so a failed read is reported
    // here with its error and the caller gets null.
    EXPECT_NE(package, nullptr) << error;
    return package == nullptr ? nullptr : package->createClip();
}

// Frame f shows one 101 x 6 image of colourOf(f).
std::shared_ptr<MovieClip> colourClip() {
    ClipPackage::Entries entries;
    std::string manifest = R"({"frames": [)";
    for (int f = 1; f <= frames; ++f) {
        entries[fmt::format("colour-{}.png", f)] = png(width, height, colourOf(f));
        // Doubled braces are literal braces for fmt. The first placeholder is the separating
        // comma, left empty for frame 1 so that the array stays valid JSON.
        manifest += fmt::format(R"({}{{"children": [{{"image": "colour-{}.png"}}]}})", f == 1 ? "" : ",", f);
    }
    return clipOf(std::move(entries), manifest + "]}");
}

// Frame f is white on its first 10 f columns and black on the rest.
std::shared_ptr<MovieClip> alphaClip() {
    ClipPackage::Entries entries;
    std::string manifest = R"({"frames": [)";
    for (int f = 1; f <= frames; ++f) {
        entries[fmt::format("white-{}.png", f)] = png(10 * f, height, 0xFFFFFFFFu);
        // The two strips add up to 101 columns: frame 3 has 30 white and 71 black, the black ones
        // starting at x 30. White is at most 80 columns wide, on frame 8, so the black image keeps
        // a positive width.
        entries[fmt::format("black-{}.png", f)] = png(width - 10 * f, height, 0xFF000000u);
        manifest +=
            fmt::format(R"({}{{"children": [{{"image": "white-{}.png"}}, {{"image": "black-{}.png", "x": {}}}]}})",
                        f == 1 ? "" : ",", f, f, 10 * f);
    }
    return clipOf(std::move(entries), manifest + "]}");
}

class ImageVideoSWFTest : public testing::Test {
protected:
    std::shared_ptr<MovieClip> clip = colourClip();
    std::shared_ptr<MovieClip> alpha = alphaClip();
    std::shared_ptr<BitmapData> target = BitmapData::create(2 * width + 8, 2 * height + 8, true, blue);
    ImageFilters none;
};

TEST_F(ImageVideoSWFTest, TheSharedClipStopsAtTheFrameOfTheImageDrawn) {
    ImageVideoSWF third(clip, 3, nullptr);
    ImageVideoSWF seventh(clip, 7, nullptr);
    EXPECT_EQ(clip->currentFrame(), 1);
    third.render(*target, 0, 0, 1, 1, none);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(target->getPixel32(0, 0), colourOf(3));
    seventh.render(*target, 0, 0, 1, 1, none);
    EXPECT_EQ(clip->currentFrame(), 7);
    EXPECT_EQ(target->getPixel32(0, 0), colourOf(7));
    third.render(*target, 0, 0, 1, 1, none);
    EXPECT_EQ(target->getPixel32(0, 0), colourOf(3));
    EXPECT_FALSE(clip->isPlaying());

    // The last draw left the clip on frame 3. Asking for the raw clip moves it to the frame of the
    // image that was asked, here 7.
    EXPECT_EQ(seventh.getRawDisplayObject(), clip);
    EXPECT_EQ(clip->currentFrame(), 7);
}

TEST_F(ImageVideoSWFTest, WithoutAlphaTheFrameIsDrawnThroughTheTransform) {
    ImageVideoSWF image(clip, 2, nullptr);
    image.render(*target, 3, 4, 2, 1, none);
    EXPECT_EQ(target->getPixel32(3, 4), colourOf(2));
    // Twice 101 columns from x 3 end at 204, and six rows from y 4 end at 9; the next column, 205,
    // is still blue.
    EXPECT_EQ(target->getPixel32(3 + 2 * width - 1, 4 + height - 1), colourOf(2));
    EXPECT_EQ(target->getPixel32(3 + 2 * width, 4), blue);
    EXPECT_EQ(target->getPixel32(2, 4), blue);
}

TEST_F(ImageVideoSWFTest, ScaledBitmapsRoundTheirSidesUp) {
    ImageVideoSWF image(clip, 4, nullptr);
    EXPECT_EQ(image.getWidth(), width);
    EXPECT_EQ(image.getHeight(), height);
    const auto half = image.getImage(0.5, 0.5);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width(), 51);
    EXPECT_EQ(half->height(), 3);
    EXPECT_EQ(half->getPixel32(10, 1), colourOf(4));
    const auto whole = image.getImage(1, 1);
    EXPECT_EQ(whole->width(), width);
    // The first bitmap is still held here, so a different pointer means that this call made a new
    // one.
    EXPECT_NE(image.getImage(1, 1), whole);
}

TEST_F(ImageVideoSWFTest, TheAlphaClipsRedLevelBecomesTheOpacity) {
    ImageVideoSWF image(clip, 5, alpha);
    const auto frame = image.getImage(1, 1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(alpha->currentFrame(), 5);
    EXPECT_EQ(frame->getPixel32(0, 0), colourOf(5));
    EXPECT_EQ(frame->getPixel32(49, height - 1), colourOf(5));
    EXPECT_EQ(alphaOf(frame->getPixel32(50, 0)), 0u);
    EXPECT_EQ(alphaOf(frame->getPixel32(width - 1, height - 1)), 0u);
    // Frame 5 of the alpha clip has 50 white columns, so 50 * 6 = 300 pixels keep an alpha above
    // zero.
    EXPECT_EQ(support::countAlphaAtLeast(*frame, 0, 0, width, height, 1), 50 * height);
}

TEST_F(ImageVideoSWFTest, WithAlphaTheComposedFrameIsBlendedIn) {
    ImageVideoSWF image(clip, 3, alpha);
    image.render(*target, 2, 2, 1, 1, none);
    EXPECT_EQ(target->getPixel32(2, 2), colourOf(3));
    EXPECT_EQ(target->getPixel32(31, 2), colourOf(3));
    // Thirty visible columns from x 2 reach x 31. Column 32 still belongs to the image but is
    // transparent there, so the blue of the target must survive.
    EXPECT_EQ(target->getPixel32(32, 2), blue);
    EXPECT_EQ(target->getPixel32(1, 2), blue);
}

TEST_F(ImageVideoSWFTest, FiltersAreTheClipsOnlyWhileItIsDrawn) {
    ImageFilters glow;
    glow.add(std::make_shared<platform::filters::GlowFilter>(0xFFFFFF, 1.0, 4, 4, 4));
    const auto clear = BitmapData::create(width + 12, height + 12, true, 0u);
    ImageVideoSWF image(clip, 1, nullptr);
    image.render(*clear, 6, 6, 1, 1, glow);
    // Pixel (4, 8) lies two columns left of the image, which starts at x 6, so only the glow can
    // have put alpha there.
    EXPECT_GT(alphaOf(clear->getPixel32(4, 8)), 0x40u);
    EXPECT_TRUE(clip->filters().empty());

    ImageVideoSWF withAlpha(clip, 1, alpha);
    withAlpha.render(*target, 0, 0, 1, 1, glow);
    EXPECT_TRUE(clip->filters().empty());
}

TEST_F(ImageVideoSWFTest, HitsInsideTheClipAndWhereTheFrameIsNotTransparent) {
    ImageVideoSWF image(clip, 5, alpha);
    const struct {
        int x;
        int y;
        bool precise;
        bool loose;
    } cases[] = {{0, 0, true, true},       {49, 5, true, true},       {50, 0, false, true},
                 {width, 0, false, false}, {0, height, false, false}, {-1, 0, false, false}};
    for (const auto& c : cases) {
        // The precise test, which is the default, reads the frame's alpha; with false only the 101
        // x 6 bounds count. Column 50 tells them apart on frame 5: inside the bounds but
        // transparent.
        EXPECT_EQ(image.mouseHitTest(c.x, c.y), c.precise) << c.x << ", " << c.y;
        EXPECT_EQ(image.mouseHitTest(c.x, c.y, false), c.loose) << c.x << ", " << c.y;
    }
}

TEST(ImageVideoSWFWithoutClip, ShowsNothingAndSaysSo) {
    // The log must exist before the image, since the warning is already expected once the
    // constructor has run.
    testsupport::RecordingLog log;
    ImageVideoSWF image(nullptr, 2, nullptr);
    EXPECT_TRUE(log.contains("warning", "Video image of frame \"2\" has no clip: it shows nothing."));
    const auto target = BitmapData::create(4, 4, true, 0u);
    image.render(*target, 0, 0, 1, 1, ImageFilters());
    EXPECT_EQ(support::inkBox(*target).x0, -1);
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_FALSE(image.mouseHitTest(0, 0, false));
    EXPECT_EQ(image.getImage(1, 1), nullptr);
    EXPECT_EQ(image.getRawDisplayObject(), nullptr);
}

} // namespace
} // namespace quorvent::display::img
