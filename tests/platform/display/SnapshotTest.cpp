/*
 * Takes snapshots of a small scene and checks the picture both in memory and after a trip through
 * PNG, either as bytes or as a file on disk. The scene has a bitmap, a glowing circle and a line
 * of text set well apart, so that pixel counts in chosen rectangles tell which of them was drawn.
 * A snapshot covers a given area or, without one, the extent of the object, and an object with
 * nothing to draw yields no picture.
 */
#include "platform/display/Snapshot.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/filters/GlowFilter.h"
#include "platform/text/TextField.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::PngCodec;
using platform::display::Shape;
using platform::display::Snapshot;
using platform::display::Sprite;
using platform::filters::GlowFilter;
using platform::geom::Rectangle;
using platform::text::TextField;
using platform::text::TextFieldAutoSize;
using support::alphaOf;
using support::countAlphaAtLeast;

namespace {

// A 20 x 20 picture at (0, 0), a glowing circle of radius 10 around (70, 15), a text line from (0, 40).
class SmallScene : public testing::Test {
protected:
    void SetUp() override {
        auto picture = std::make_shared<Bitmap>(BitmapData::create(20, 20, true, 0xFFCC3300u));
        root->addChild(picture);

        auto circle = std::make_shared<Shape>();
        circle->graphics().beginFill(0x3366FF);
        circle->graphics().drawCircle(0, 0, 10);
        circle->graphics().endFill();
        circle->setX(70);
        circle->setY(15);
        circle->setFilters({std::make_shared<GlowFilter>(0xFFFFFF, 1, 8, 8, 2, 1)});
        // Must stay the second child, because a test below fetches the circle by index 1.
        root->addChild(circle);

        auto label = std::make_shared<TextField>();
        label->setAutoSize(TextFieldAutoSize::left);
        label->setHtmlText("<b>Score</b> 12");
        label->setY(40);
        root->addChild(label);
    }

    std::shared_ptr<BitmapData> decodedPng(const Snapshot& snapshot) {
        std::string error;
        auto decoded = PngCodec::decode(snapshot.png(), error);
        // EXPECT is used because GoogleTest's ASSERT macros need a function that returns void. A
        // failed decode therefore still returns null, and callers must check for it.
        EXPECT_NE(decoded, nullptr) << error;
        return decoded;
    }

    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
};

} // namespace

TEST_F(SmallScene, ScreenshotOfAFixedAreaHasInkWhereTheObjectsAre) {
    const Snapshot snapshot(*root, Rectangle(0, 0, 100, 70));
    const auto image = decodedPng(snapshot);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 100);
    EXPECT_EQ(image->height(), 70);

    EXPECT_EQ(countAlphaAtLeast(*image, 0, 0, 20, 20, 255), 400) << "the picture is opaque";
    // Ends are exclusive, so this is 8 x 8 = 64 pixels. Its corners are under 6 from the centre of
    // a circle of radius 10, clear of the soft edge.
    EXPECT_EQ(countAlphaAtLeast(*image, 66, 11, 74, 19, 255), 64) << "the circle's middle is opaque";
    EXPECT_GT(countAlphaAtLeast(*image, 55, 0, 85, 30, 1), countAlphaAtLeast(*image, 55, 0, 85, 30, 255))
        << "the glow adds see-through pixels around the circle";
    // The circle starts at 60 and the glow reaches 4 further, to 56, so column 58 can only be
    // glow.
    EXPECT_GT(alphaOf(image->getPixel32(58, 15)), 0u) << "glow just left of the circle";
    // A low bound, so the check does not depend on exact letter shapes.
    EXPECT_GT(countAlphaAtLeast(*image, 0, 40, 100, 60, 128), 20) << "the text";
    // The gap lies between the picture's end at 20 and the glow's start at 56, and stops above the
    // text at 40.
    EXPECT_EQ(countAlphaAtLeast(*image, 25, 0, 52, 38, 1), 0) << "nothing between picture, circle and text";
    EXPECT_EQ(countAlphaAtLeast(*image, 0, 62, 100, 70, 1), 0) << "nothing below the text";
}

TEST_F(SmallScene, SnapshotOfAnObjectCoversItsGlowToo) {
    const auto circle = root->getChildAt(1);
    const Snapshot snapshot(*circle);
    ASSERT_NE(snapshot.pixels(), nullptr);
    // The circle's own coordinates count, not its place at 70: radius 10 plus 4 of glow gives -14,
    // and twice 14 gives the width of 28.
    EXPECT_EQ(snapshot.origin().x, -14);
    EXPECT_EQ(snapshot.pixels()->width(), 28);
    const auto ink = support::inkBox(*snapshot.pixels());
    // Two pixels of room on each side, as the glow is faintest at its rim.
    EXPECT_LE(ink.x0, 2);
    EXPECT_GE(ink.x1, 26);
}

TEST_F(SmallScene, SnapshotWritesAPngFile) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quorvent-snapshot-test.png";
    const Snapshot snapshot(*root);
    ASSERT_TRUE(snapshot.writePng(file.string()));
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators pass every byte on, where formatted reading would skip those that
    // look like white space.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks below, since a failed ASSERT leaves the test at once.
    std::filesystem::remove(file);
    std::string error;
    const auto image = PngCodec::decode(bytes, error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->width(), snapshot.pixels()->width());
}

TEST(SnapshotTest, NothingToDrawGivesNoPicture) {
    const Sprite empty;
    const Snapshot snapshot(empty);
    // With no pixels the later stages give empty results too: no bytes, and false from the write.
    EXPECT_EQ(snapshot.pixels(), nullptr);
    EXPECT_TRUE(snapshot.png().empty());
    EXPECT_FALSE(snapshot.writePng("/nonexistent-dir/x.png"));
}
