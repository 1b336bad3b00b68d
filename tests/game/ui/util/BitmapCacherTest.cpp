/*
 * Checks that BitmapCacher can put a bitmap in place of a display object without changing what the
 * parent shows, and can take that bitmap away again. The fixture builds a small parent whose
 * middle child is the object under test; a case alters that child, calls replace() or remove(),
 * and then reads the child list, the visibility flags, the log and the drawn pixels. Comparisons
 * of looks draw the whole parent, so position, clipping and the hiding of the object count as well
 * as the copy's own pixels. Two parameterised suites reuse the fixture and pass it to one set-up
 * function per case.
 */
#include "game/ui/util/BitmapCacher.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/filters/GlowFilter.h"
#include "support/PixelProbe.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace ui::util {
namespace {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::DisplayObject;
using platform::display::PixelSnapping;
using platform::display::Shape;
using platform::display::Sprite;
using platform::filters::DropShadowFilter;
using platform::filters::GlowFilter;

// A shape named "title" between two siblings, placed at (30, 40) in its parent. Open to the cases'
// set-up functions.
class BitmapCacherTest : public ::testing::Test {
public:
    // The order of the addChild calls gives below index 0, object 1 and above 2, which the index
    // checks build on. The two siblings draw nothing, so whatever shows in picture() comes from
    // the object or its copy.
    BitmapCacherTest() {
        parent->addChild(below);
        paint(0xFF0000, 0, 0, 20, 10);
        object->setName("title");
        object->setX(30);
        object->setY(40);
        parent->addChild(object);
        above->setName("above");
        parent->addChild(above);
    }

    // Replaces the former content instead of adding to it. The rectangle is in the object's own
    // coordinates: the default 20 by 10 at (0, 0) lands at (30, 40) to (50, 50) in the parent once
    // the object's position is added.
    void paint(std::uint32_t colour, double x, double y, double width, double height) {
        object->graphics().clear();
        object->graphics().beginFill(colour);
        object->graphics().drawRect(x, y, width, height);
        object->graphics().endFill();
    }

    // Finds the copy by the object's name plus a suffix. The cast makes the result null both when
    // there is no such child and when the child is something other than a Bitmap.
    std::shared_ptr<Bitmap> copy() const {
        return std::dynamic_pointer_cast<Bitmap>(parent->getChildByName("title_bitmapCopy"));
    }

    // The parent as it shows on screen.
    std::shared_ptr<BitmapData> picture() const {
        // Starts fully transparent, so a pixel with alpha above 0 was drawn by a child. Content
        // beyond 400 by 300 is cut off, and the cases have to stay inside that area for their
        // comparison to mean anything.
        auto data = BitmapData::create(400, 300, true, 0);
        data->draw(*parent);
        return data;
    }

    // Collects what is reported during a test; an empty list is how the cases show that a call
    // went through silently.
    testsupport::RecordingLog log;
    std::shared_ptr<Sprite> parent = std::make_shared<Sprite>();
    std::shared_ptr<Shape> below = std::make_shared<Shape>();
    std::shared_ptr<Shape> object = std::make_shared<Shape>();
    std::shared_ptr<Shape> above = std::make_shared<Shape>();
};

// Largest difference of one channel between two pictures of the same size.
int largestDifference(const BitmapData& a, const BitmapData& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.getPixel32(x, y);
            const std::uint32_t q = b.getPixel32(x, y);
            // Compares the four bytes of a pixel one at a time, since a difference of the whole
            // 32-bit values would be dominated by the top byte. The casts to int come before the
            // subtraction because unsigned values would wrap: 0x80 against 0xFF gives 128 - 255 =
            // -127, so 127.
            for (int shift = 0; shift < 32; shift += 8) {
                largest = std::max(largest, std::abs(int((p >> shift) & 0xFFu) - int((q >> shift) & 0xFFu)));
            }
        }
    }
    return largest;
}

TEST_F(BitmapCacherTest, CopySitsJustAboveTheHiddenObject) {
    BitmapCacher::replace(*object);

    const auto bitmap = copy();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->parent(), parent.get());
    // With the copy in between, the order is below 0, object 1, copy 2, above 3. Any other slot
    // would change what overlaps what in the parent.
    EXPECT_EQ(parent->getChildIndex(bitmap.get()), parent->getChildIndex(object.get()) + 1);
    EXPECT_EQ(parent->getChildIndex(above.get()), parent->getChildIndex(bitmap.get()) + 1);
    EXPECT_FALSE(object->visible());
    EXPECT_TRUE(bitmap->smoothing());
    EXPECT_EQ(bitmap->pixelSnapping(), PixelSnapping::auto_);
    // The content begins at the object's own origin here, so the copy's position equals the
    // object's.
    EXPECT_EQ(bitmap->x(), 30);
    EXPECT_EQ(bitmap->y(), 40);
    ASSERT_NE(bitmap->bitmapData(), nullptr);
    EXPECT_TRUE(bitmap->bitmapData()->transparent());
    EXPECT_EQ(bitmap->bitmapData()->width(), 20);
    EXPECT_EQ(bitmap->bitmapData()->height(), 10);
    // Reads the middle of the 20 by 10 copy. The fill 0xFF0000 carries no alpha; painted opaque it
    // reads back with 0xFF in the top byte.
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(10, 5), 0xFFFF0000u);
    EXPECT_TRUE(log.entries().empty());
}

// One way to dress up the object before it is copied. The name becomes part of the test's name, so
// it must be unique in the suite and made of letters, digits and underscores.
struct LookCase {
    const char* name;
    std::function<void(BitmapCacherTest&)> setUp;
};

// Adds only WithParamInterface, because the fixture already derives from testing::Test and
// TestWithParam would bring in a second Test base.
class BitmapCacherLookTest : public BitmapCacherTest, public ::testing::WithParamInterface<LookCase> {};

// What shows on screen is the same before and after the copy takes the object's place.
TEST_P(BitmapCacherLookTest, CopyShowsWhatTheObjectShowed) {
    GetParam().setUp(*this);
    const auto before = picture();
    // Without this check a case that draws outside the picture would compare two blank images and
    // pass.
    ASSERT_GT(support::countAlphaAtLeast(*before, 0, 0, 400, 300, 1), 0);

    BitmapCacher::replace(*object);

    // Stops here if there is no picture data, before the pixel comparison reports a less telling
    // difference.
    ASSERT_NE(copy()->bitmapData(), nullptr);
    EXPECT_FALSE(object->visible());
    // Two steps out of 255 leave room for rounding, as the content is drawn into the copy first
    // and the copy into the picture afterwards.
    EXPECT_LE(largestDifference(*before, *picture()), 2);
}

// Each case other than the plain one changes the area or the colours that the copy has to
// reproduce: effects reaching past the content, content away from the origin, scaling and
// transparency.
INSTANTIATE_TEST_SUITE_P(
    Objects, BitmapCacherLookTest,
    ::testing::Values(
        LookCase{"Plain", [](BitmapCacherTest&) {}},
        LookCase{"DropShadow",
                 [](BitmapCacherTest& t) { t.object->setFilters({std::make_shared<DropShadowFilter>(6.0)}); }},
        LookCase{"GlowOnEverySide",
                 [](BitmapCacherTest& t) {
                     // The glow spreads to the left and upwards too, so a copy that began at the
                     // content's top left corner would lose part of it.
                     t.object->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1.0, 10.0, 10.0, 2.0)});
                 }},
        LookCase{"ShadowThenGlow",
                 [](BitmapCacherTest& t) {
                     t.object->setFilters({std::make_shared<DropShadowFilter>(8.0, 135.0),
                                           std::make_shared<GlowFilter>(0x0000FF, 1.0, 4.0, 4.0)});
                 }},
        LookCase{"ContentLeftOfAndAboveItsOrigin", [](BitmapCacherTest& t) { t.paint(0x00FF00, -12, -7, 25, 15); }},
        LookCase{"ContentFarFromItsOrigin",
                 [](BitmapCacherTest& t) {
                     // The position cancels the offset: 100000 + 30 - 100000 = 30 across and 50000
                     // + 40 - 50000 = 40 down, so the shape shows at (30, 40). A copy reaching
                     // from the origin to the content would be 100025 pixels wide; one fitted to
                     // the content needs 25.
                     t.paint(0x00FF00, 100000, 50000, 25, 15);
                     t.object->setX(30 - 100000);
                     t.object->setY(40 - 50000);
                 }},
        LookCase{"ScaledUp",
                 [](BitmapCacherTest& t) {
                     // The 20 by 10 content covers 40 by 30 in the parent, from (30, 40) to (70,
                     // 70).
                     t.object->setScaleX(2);
                     t.object->setScaleY(3);
                 }},
        LookCase{"HalfTransparent", [](BitmapCacherTest& t) { t.object->setAlpha(0.5); }}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST_F(BitmapCacherTest, ReplacingAgainRedrawsTheSameCopy) {
    BitmapCacher::replace(*object);
    const auto first = copy();
    // Counted after the first replacement, so it is 4 with the copy included; a second copy would
    // make it 5.
    const int children = parent->numChildren();
    paint(0x0000FF, 0, 0, 40, 10);

    BitmapCacher::replace(*object);

    // Compares pointers: the Bitmap child itself is kept, so references to it stay good, and what
    // changes is its picture data.
    EXPECT_EQ(copy(), first);
    EXPECT_EQ(parent->numChildren(), children);
    EXPECT_EQ(first->bitmapData()->width(), 40);
    // Column 30 lies outside the first copy, which was 20 wide, so this pixel can only come from
    // the redraw. The redraw also has to work although the object is already hidden.
    EXPECT_EQ(first->bitmapData()->getPixel32(30, 5), 0xFF0000FFu);
    EXPECT_FALSE(object->visible());
}

TEST_F(BitmapCacherTest, RemoveTakesTheCopyAndLeavesTheObjectHidden) {
    BitmapCacher::replace(*object);

    BitmapCacher::remove(*object);

    EXPECT_EQ(parent->getChildByName("title_bitmapCopy"), nullptr);
    EXPECT_EQ(parent->numChildren(), 3);
    // Removing does not undo the hiding. A caller that wants the object back on screen has to make
    // it visible itself, and until then the parent shows nothing in its place.
    EXPECT_FALSE(object->visible());
    EXPECT_EQ(support::countAlphaAtLeast(*picture(), 0, 0, 400, 300, 1), 0);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(BitmapCacherTest, ObjectWithoutParentIsLeftAsItIs) {
    const auto orphan = std::make_shared<Shape>();
    orphan->setName("lost");

    BitmapCacher::replace(*orphan);
    BitmapCacher::remove(*orphan);

    // Without a parent there is nowhere to put a copy, so the object must not be hidden either: it
    // would vanish with nothing standing in for it.
    EXPECT_TRUE(orphan->visible());
    ASSERT_EQ(log.entries().size(), 2u);
    // The entries come in call order, replace() first and remove() second, and they differ in one
    // word that tells which call was ignored.
    EXPECT_EQ(log.entries()[0].message, R"(Object "lost" must have a parent, bitmap replacement will be ignored)");
    EXPECT_EQ(log.entries()[1].message, R"(Object "lost" must have a parent, bitmap remove will be ignored)");
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.criticality, "error");
        EXPECT_EQ(entry.flag1, "bitmap");
        EXPECT_EQ(entry.flag2, "gui");
        EXPECT_EQ(entry.flag3, "");
    }
}

TEST_F(BitmapCacherTest, SiblingOfTheCopysNameThatIsNoBitmapStopsTheReplacement) {
    // Takes the very name the copy would get, so the lookup by name finds a child that cannot hold
    // a picture.
    const auto impostor = std::make_shared<Shape>();
    impostor->setName("title_bitmapCopy");
    parent->addChild(impostor);

    BitmapCacher::replace(*object);

    EXPECT_TRUE(object->visible());
    // The three children of the fixture and the impostor: no copy was added beside it.
    EXPECT_EQ(parent->numChildren(), 4);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].criticality, "error");
    EXPECT_EQ(log.entries()[0].flag1, "bitmap");
    EXPECT_EQ(log.entries()[0].flag2, "gui");
    EXPECT_EQ(log.entries()[0].message, R"(There's already an object named "title_bitmapCopy" but it's not a )"
                                        R"(bitmap, bitmap replacement will be ignored)");
}

// One way to leave the object with an area that cannot be copied. It is applied after a first
// successful replacement, so there is an old picture to get rid of.
struct EmptyAreaCase {
    const char* name;
    std::function<void(BitmapCacherTest&)> makeUncopyable;
};

class BitmapCacherEmptyAreaTest : public BitmapCacherTest, public ::testing::WithParamInterface<EmptyAreaCase> {};

// An area no bitmap data can hold is not copied: the old picture goes and nothing is drawn.
TEST_P(BitmapCacherEmptyAreaTest, CopyShowsNothing) {
    // Gives the copy a real picture first. Otherwise the null data checked below could simply mean
    // that none had ever been set.
    BitmapCacher::replace(*object);
    GetParam().makeUncopyable(*this);

    BitmapCacher::replace(*object);

    ASSERT_NE(copy(), nullptr);
    EXPECT_EQ(copy()->bitmapData(), nullptr);
    // The object stays hidden and the copy stays a child without data, so a later replacement with
    // a usable area can fill it again.
    EXPECT_FALSE(object->visible());
    EXPECT_EQ(support::countAlphaAtLeast(*picture(), 0, 0, 400, 300, 1), 0);
    EXPECT_TRUE(log.entries().empty());
}

// The areas fail at both ends: nothing at all, 20 by 0, a width scaled to 0, one pixel over the
// largest side, and 1e12 by 1e12. The last is far above the 2147483647 a 32-bit int can hold, so
// the size has to be judged before it is turned into an int.
INSTANTIATE_TEST_SUITE_P(
    Areas, BitmapCacherEmptyAreaTest,
    ::testing::Values(EmptyAreaCase{"NoContent", [](BitmapCacherTest& t) { t.object->graphics().clear(); }},
                      EmptyAreaCase{"ZeroHeight", [](BitmapCacherTest& t) { t.paint(0x00FF00, 0, 0, 20, 0); }},
                      EmptyAreaCase{"ScaledToNothing", [](BitmapCacherTest& t) { t.object->setScaleX(0); }},
                      EmptyAreaCase{"WiderThanAnyBitmap",
                                    [](BitmapCacherTest& t) { t.paint(0x00FF00, 0, 0, BitmapData::maxSide + 1, 10); }},
                      EmptyAreaCase{"FarTooLarge", [](BitmapCacherTest& t) { t.paint(0x00FF00, 0, 0, 1e12, 1e12); }}),
    [](const ::testing::TestParamInfo<EmptyAreaCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ui::util
