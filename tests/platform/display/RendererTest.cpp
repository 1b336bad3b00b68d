/*
 * Draws small display trees into bitmaps and checks single pixels or the box of drawn ink. The
 * scenes use plain squares at whole coordinates, so the expected edges follow from simple sums of
 * position, scale, blur and shadow distance. The tests go from placement, clipping and masks to
 * filters, then to bitmaps, vector shapes and drawing with a matrix. Where exact values are hard
 * to state, as for redraws of a filtered object and for fillAndDraw, the result is compared pixel
 * by pixel with that of a plainer route.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/filters/GlowFilter.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::PixelSnapping;
using platform::display::Shape;
using platform::display::Sprite;
using platform::filters::DropShadowFilter;
using platform::filters::GlowFilter;
using platform::geom::ColorTransform;
using platform::geom::Matrix;
using platform::geom::Rectangle;
using support::alphaOf;
using support::blueOf;
using support::inkBox;
using support::redOf;

namespace {

// Whole coordinates and an opaque colour give full pixels with no soft edges, which is why tests
// can compare them exactly.
std::shared_ptr<Shape> square(double x, double y, double size, std::uint32_t color = 0xFF0000, double alpha = 1.0) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(color, alpha);
    shape->graphics().drawRect(x, y, size, size);
    shape->graphics().endFill();
    return shape;
}

// Starts fully transparent, so any pixel with alpha was drawn by the test.
std::shared_ptr<BitmapData> canvas(int w = 64, int h = 64) {
    return BitmapData::create(w, h, true, 0u);
}

} // namespace

TEST(RendererTest, TheRootsOwnPlacementIsIgnoredButChildrenKeepTheirs) {
    auto root = std::make_shared<Sprite>();
    // Any of these three settings would move, fade or hide the child if the root's own were
    // applied.
    root->setX(30);
    root->setAlpha(0.1);
    root->setVisible(false);
    auto child = square(0, 0, 4);
    child->setX(10);
    root->addChild(child);
    const auto target = canvas();
    target->draw(*root);
    const auto ink = inkBox(*target);
    // The child's own 10, not 30 + 10.
    EXPECT_EQ(ink.x0, 10);
    EXPECT_EQ(ink.width(), 4);
    EXPECT_EQ(target->getPixel32(11, 1), 0xFFFF0000u);
}

TEST(RendererTest, AlphaAndColourTransformsMultiplyDownTheTree) {
    auto root = std::make_shared<Sprite>();
    auto half = std::make_shared<Sprite>();
    half->setAlpha(0.5);
    auto shape = square(0, 0, 4, 0xFFFFFF);
    shape->setColorTransform(ColorTransform(1, 0, 0, 0.5));
    half->addChild(shape);
    root->addChild(half);
    const auto target = canvas(8, 8);
    target->draw(*root);
    const std::uint32_t pixel = target->getPixel32(1, 1);
    // Both halves multiply: 255 x 0.5 x 0.5 = 63.75, so 64 with one step of room for rounding.
    EXPECT_NEAR(static_cast<int>(alphaOf(pixel)), 64, 1);
    // Colours read back straight, not multiplied by alpha, so red stays 255 at a quarter of the
    // opacity.
    EXPECT_EQ(redOf(pixel), 255u);
    EXPECT_EQ(blueOf(pixel), 0u);
}

TEST(RendererTest, InvisibleChildrenAreSkipped) {
    auto root = std::make_shared<Sprite>();
    auto hidden = square(0, 0, 4);
    hidden->setVisible(false);
    root->addChild(hidden);
    // A visible sibling after the hidden child shows that the walk goes on past it.
    root->addChild(square(10, 10, 2, 0x0000FF));
    const auto target = canvas(16, 16);
    target->draw(*root);
    EXPECT_EQ(target->getPixel32(1, 1), 0u);
    EXPECT_EQ(target->getPixel32(10, 10), 0xFF0000FFu);
}

TEST(RendererTest, ScrollRectShowsOnlyItsAreaAtTheOrigin) {
    auto view = std::make_shared<Sprite>();
    auto content = std::make_shared<Sprite>();
    content->addChild(square(0, 0, 100, 0x00FF00));
    // A one-pixel marker at the scroll position, to tell which part of the large square ends up in
    // view.
    content->addChild(square(20, 30, 1, 0x0000FF));
    view->addChild(content);
    view->setScrollRect(Rectangle(20, 30, 40, 10));
    auto root = std::make_shared<Sprite>();
    root->addChild(view);
    view->setX(5);
    const auto target = canvas();
    target->draw(*root);
    const auto ink = inkBox(*target);
    EXPECT_EQ(ink.x0, 5);
    EXPECT_EQ(ink.y0, 0);
    // The green square reaches far past the rectangle on the right and below, so the ink is 40 x
    // 10 only if it is clipped.
    EXPECT_EQ(ink.width(), 40);
    EXPECT_EQ(ink.height(), 10);
    EXPECT_EQ(target->getPixel32(5, 0), 0xFF0000FFu) << "the scrolled-to corner lands at the view's origin";
}

TEST(RendererTest, MaskChildOfTheMaskedContainerCutsItsContent) {
    auto container = std::make_shared<Sprite>();
    container->addChild(square(0, 0, 20, 0x0000FF));
    auto window = std::make_shared<Shape>();
    // White, so that a mask drawn as ordinary content would show up in the red channel.
    window->graphics().beginFill(0xFFFFFF);
    window->graphics().drawCircle(10, 10, 8);
    window->graphics().endFill();
    container->addChild(window);
    ASSERT_TRUE(container->setMask(window));
    const auto target = canvas(24, 24);
    target->draw(*container);
    EXPECT_EQ(target->getPixel32(10, 10), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(1, 1), 0u) << "corner outside the circle";
    // The square ends at 20 and the circle at 18, so this pixel is inside the content but cut by
    // the mask.
    EXPECT_EQ(target->getPixel32(19, 10), 0u);
    EXPECT_EQ(redOf(target->getPixel32(10, 10)), 0u) << "the mask's own colour is not drawn";
}

TEST(RendererTest, MaskFollowsItsOwnParentsPlacement) {
    auto root = std::make_shared<Sprite>();
    auto holder = std::make_shared<Sprite>();
    // The mask is 0 to 10 in its holder and so 20 to 30 in the root, while the content it cuts
    // sits at 0. Using the mask's local place would give ink from 0.
    holder->setX(20);
    auto mask = square(0, 0, 10);
    holder->addChild(mask);
    auto content = square(0, 0, 40, 0x00FF00);
    root->addChild(content);
    root->addChild(holder);
    ASSERT_TRUE(content->setMask(mask));
    const auto target = canvas(48, 48);
    target->draw(*root);
    const auto ink = inkBox(*target);
    EXPECT_EQ(ink.x0, 20);
    EXPECT_EQ(ink.width(), 10);
    EXPECT_EQ(ink.height(), 10);
}

// Holds a black 16 x 16 square that covers 24 to 40 on both axes of a 64 x 64 canvas, which leaves
// 24 pixels around it for a filter to spread into.
class GlowTest : public testing::Test {
protected:
    void SetUp() override { root->addChild(shape); }

    // Replaces the shape's filters and draws into a new canvas, so calls in one test do not mix.
    // The canvas stays in target for pixel checks, but only the last one, so boxes from earlier
    // calls must be kept by the caller.
    support::InkBox drawWith(const std::shared_ptr<platform::filters::BitmapFilter>& filter) {
        shape->setFilters({filter});
        target = canvas();
        target->draw(*root);
        return inkBox(*target);
    }

    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Shape> shape = square(24, 24, 16, 0x000000);
    std::shared_ptr<BitmapData> target;
};

TEST_F(GlowTest, OuterGlowGrowsTheDrawnAreaByItsBlur) {
    const auto ink = drawWith(std::make_shared<GlowFilter>(0xFFFFFF, 1, 8, 8, 2, 1));
    // A blur of 8 at quality 1 reaches 4 pixels to each side: 24 - 4 = 20 and 40 + 4 = 44.
    EXPECT_EQ(ink.x0, 20);
    EXPECT_EQ(ink.x1, 44);
    EXPECT_EQ(ink.y0, 20);
    EXPECT_EQ(ink.y1, 44);
    EXPECT_EQ(target->getPixel32(30, 30), 0xFF000000u) << "the shape stays on top of its glow";
    EXPECT_EQ(redOf(target->getPixel32(22, 32)), 255u) << "the glow has the filter's colour";
}

TEST_F(GlowTest, HigherQualitySpreadsFurther) {
    // The two filters differ in quality alone, 1 against 3. Only the direction of the change is
    // checked, not its size.
    const auto one = drawWith(std::make_shared<GlowFilter>(0xFFFFFF, 1, 8, 8, 2, 1));
    const auto three = drawWith(std::make_shared<GlowFilter>(0xFFFFFF, 1, 8, 8, 2, 3));
    EXPECT_LT(three.x0, one.x0);
    EXPECT_GT(three.y1, one.y1);
}

TEST_F(GlowTest, KnockoutKeepsOnlyTheHalo) {
    drawWith(std::make_shared<GlowFilter>(0xFFFFFF, 1, 8, 8, 2, 1, false, true));
    // The middle of the square is emptied, while the halo two pixels outside its left edge stays.
    EXPECT_EQ(target->getPixel32(32, 32), 0u);
    EXPECT_GT(alphaOf(target->getPixel32(22, 32)), 0u);
}

TEST_F(GlowTest, InnerGlowStaysInsideTheShape) {
    const auto ink = drawWith(std::make_shared<GlowFilter>(0xFFFFFF, 1, 8, 8, 2, 1, true));
    EXPECT_EQ(ink.x0, 24);
    EXPECT_EQ(ink.x1, 40);
    EXPECT_GT(redOf(target->getPixel32(24, 32)), 200u) << "nearly white at the inner edge";
    // The middle is 8 pixels from the nearest edge, beyond the 4 that the blur reaches inwards.
    EXPECT_EQ(target->getPixel32(32, 32), 0xFF000000u) << "untouched in the middle";
}

TEST_F(GlowTest, DropShadowFallsAlongItsAngle) {
    // Distance 6 at angle 0 moves the shadow right to 30 to 46, and with no blur its edges stay
    // sharp. Together with the object at 24 to 40 the ink runs from 24 to 46.
    const auto ink = drawWith(std::make_shared<DropShadowFilter>(6, 0, 0x0000FF, 1, 0, 0));
    EXPECT_EQ(ink.x0, 24);
    EXPECT_EQ(ink.x1, 46);
    EXPECT_EQ(ink.y1, 40);
    // Column 44 is past the object's edge at 40, so only the shadow can have coloured it.
    EXPECT_EQ(target->getPixel32(44, 30), 0xFF0000FFu);
}

TEST_F(GlowTest, AShadowThatHidesItsObjectIsWhole) {
    const auto ink = drawWith(std::make_shared<DropShadowFilter>(10, 0, 0x0000FF, 1, 0, 0, 1, 1, false, false, true));
    // The shadow covers 34 to 50, of which 34 to 40 lies under the object's place. Ink from 34
    // shows that this part is not cut out along with the object.
    EXPECT_EQ(ink.x0, 34);
    EXPECT_EQ(ink.x1, 50);
    EXPECT_EQ(target->getPixel32(30, 30), 0u) << "the object is hidden";
}

// A parent's layer holds all its children draw, their glows too, however little its own filter spreads.
TEST_F(GlowTest, AChildsGlowReachesPastItsFilteredParent) {
    // Leaves the wide red glow on the shape, so the parent's filter below works on a child that
    // already spreads. The box is a copy and outlasts the change of canvas.
    const auto alone = drawWith(std::make_shared<GlowFilter>(0xFF0000, 1, 16, 16, 2, 1));
    auto parent = std::make_shared<Sprite>();
    parent->setFilters({std::make_shared<GlowFilter>(0x0000FF, 1, 2, 2, 2, 1)});
    parent->addChild(shape);
    root->addChild(parent);
    target = canvas();
    target->draw(*root);
    const auto ink = inkBox(*target);
    // The parent's blur of 2 adds one pixel around the child's whole glow. A layer sized by the
    // parent's filter alone would cut the glow off.
    EXPECT_EQ(ink.x0, alone.x0 - 1);
    EXPECT_EQ(ink.x1, alone.x1 + 1);
    EXPECT_EQ(ink.y0, alone.y0 - 1);
}

TEST_F(GlowTest, GlowIsMeasuredInDevicePixelsWhateverTheScale) {
    // The half-size square spans 12 to 20, and the shift by 12 puts it at 24 to 32. The glow still
    // adds a full 4 pixels, so 20 to 36; a scaled glow would give 22 to 34.
    shape->setScaleX(0.5);
    shape->setScaleY(0.5);
    shape->setX(12);
    shape->setY(12);
    const auto ink = drawWith(std::make_shared<GlowFilter>(0xFFFFFF, 1, 8, 8, 2, 1));
    EXPECT_EQ(ink.x0, 20);
    EXPECT_EQ(ink.x1, 36);
}

// A filtered object drawn again (the kept filtered pixels) shows what a fresh object with the same content
// and filter shows, whether its content stayed, moved by whole pixels or changed, and its filters changed.
TEST_F(GlowTest, RedrawsShowWhatAFreshObjectShows) {
    const auto glow = std::make_shared<GlowFilter>(0xFFFFFF, 1, 8, 8, 2, 1);
    shape->setFilters({glow});
    // Each picture gets its own canvas, so two draws of the same tree cannot share leftovers.
    const auto pictureOf = [](Sprite& tree) {
        const auto picture = canvas();
        picture->draw(tree);
        return picture;
    };
    const auto freshPicture = [&](double x, double y, double size, std::uint32_t colour,
                                  const std::shared_ptr<platform::filters::BitmapFilter>& filter) {
        // A new tree and shape each time, so nothing kept from an earlier draw can reach the
        // expected picture.
        Sprite tree;
        auto fresh = square(x, y, size, colour);
        fresh->setFilters({filter});
        tree.addChild(fresh);
        return pictureOf(tree);
    };
    // Keeps the same Shape and rebuilds its graphics, even when the values are unchanged, so equal
    // content also arrives through a clear and a new recording.
    const auto redraw = [&](double x, double y, double size, std::uint32_t colour) {
        shape->graphics().clear();
        shape->graphics().beginFill(colour, 1.0);
        shape->graphics().drawRect(x, y, size, size);
        shape->graphics().endFill();
    };
    const auto samePixels = [](const BitmapData& a, const BitmapData& b) {
        const auto left = a.pixels();
        const auto right = b.pixels();
        // The form of std::equal with both ends also fails on different lengths instead of reading
        // past the shorter range.
        return std::equal(left.begin(), left.end(), right.begin(), right.end());
    };
    const std::shared_ptr<platform::filters::BitmapFilter> red = std::make_shared<GlowFilter>(0xFF0000, 1, 4, 4, 2, 1);
    // Each step changes one thing from the step before it, so their order matters: a difference in
    // the pixels points at the change named in that row.
    const struct {
        const char* change;
        double x, y, size;
        std::uint32_t colour;
        std::shared_ptr<platform::filters::BitmapFilter> filter;
    } steps[] = {
        {"first draw", 24, 24, 16, 0x000000, glow},
        {"nothing changed", 24, 24, 16, 0x000000, glow},
        {"moved by whole pixels", 10, 12, 16, 0x000000, glow},
        {"another colour", 10, 12, 16, 0x0000FF, glow},
        {"another size", 10, 12, 20, 0x0000FF, glow},
        {"another filter", 10, 12, 20, 0x0000FF, red},
    };
    std::shared_ptr<platform::filters::BitmapFilter> current = glow;
    for (const auto& step : steps) {
        redraw(step.x, step.y, step.size, step.colour);
        // Filters are set only when they really change. Setting them at each step would leave the
        // redraws with an untouched filter list untested.
        if (step.filter != current) {
            current = step.filter;
            shape->setFilters({current});
        }
        const auto expected = freshPicture(step.x, step.y, step.size, step.colour, step.filter);
        EXPECT_TRUE(samePixels(*pictureOf(*root), *expected)) << step.change;
    }
}

TEST(FilterRectTest, GenerateFilterRectGrowsByTheSpread) {
    const auto probe = BitmapData::create(10, 10);
    const GlowFilter glow(0xFFFFFF, 1, 8, 8, 2, 1);
    // A blur of 8 spreads 4 to each side: from -4, and 10 + 4 + 4 = 18 across. An inner glow stays
    // within the shape, so its rectangle does not grow.
    EXPECT_EQ(probe->generateFilterRect(probe->rect(), glow), Rectangle(-4, -4, 18, 18));
    const GlowFilter inner(0xFFFFFF, 1, 8, 8, 2, 1, true);
    EXPECT_EQ(probe->generateFilterRect(probe->rect(), inner), probe->rect());
    const DropShadowFilter shadow(4, 90, 0, 1, 2, 2);
    // Angle 90 points down, so the shadow spans 4 to 14, and its blur of 2 adds 1 around it: 3 to
    // 15. Joined with the object's 0 to 10, that is 15 high, and -1 to 11 makes 12 wide.
    EXPECT_EQ(probe->generateFilterRect(probe->rect(), shadow), Rectangle(-1, 0, 12, 15));
}

TEST(FilterRectTest, ApplyFilterFiltersTheCopiedArea) {
    const auto source = BitmapData::create(12, 12, true, 0u);
    source->fillRect(Rectangle(2, 2, 4, 4), 0xFF000000u);
    const auto target = BitmapData::create(12, 12, true, 0u);
    target->applyFilter(*source, source->rect(), {0, 0}, GlowFilter(0xFF0000, 1, 4, 4, 2, 1));
    EXPECT_EQ(target->getPixel32(3, 3), 0xFF000000u);
    // The filled square starts at 2, so column 1 is halo only. With a blur of 4 the glow ends well
    // before (9, 9).
    EXPECT_EQ(redOf(target->getPixel32(1, 3)), 255u);
    EXPECT_GT(alphaOf(target->getPixel32(1, 3)), 0u);
    EXPECT_EQ(target->getPixel32(9, 9), 0u);
}

TEST(FilterRectTest, ApplyFilterReadsTheObjectAShadowMovedAwayHides) {
    const auto source = BitmapData::create(24, 12, true, 0u);
    source->fillRect(Rectangle(2, 2, 8, 8), 0xFF000000u);
    const auto target = BitmapData::create(24, 12, true, 0u);
    // The object at 2 to 10 casts its shadow at 12 to 20, wholly outside the copied 12 x 12 area.
    // The source must still be read where the object is, even though none of the result appears
    // there.
    target->applyFilter(*source, Rectangle(0, 0, 12, 12), {0, 0},
                        DropShadowFilter(10, 0, 0x0000FF, 1, 0, 0, 1, 1, false, false, true));
    EXPECT_EQ(target->getPixel32(12, 5), 0xFF0000FFu);
    // Columns 12 and 19 are the first and last of the shadow, so it has arrived in full width.
    EXPECT_EQ(target->getPixel32(19, 5), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(5, 5), 0u) << "the object is hidden";
}

TEST(BitmapRenderTest, PixelSnappingDecidesWhetherAFractionalPlaceIsRounded) {
    const auto pixels = BitmapData::create(4, 4, true, 0xFFFF0000u);
    const struct {
        PixelSnapping snapping;
        bool crisp;
    } cases[] = {{PixelSnapping::auto_, true}, {PixelSnapping::always, true}, {PixelSnapping::never, false}};
    for (const auto& c : cases) {
        auto root = std::make_shared<Sprite>();
        auto bitmap = std::make_shared<Bitmap>(pixels, c.snapping, true);
        // Unrounded, the bitmap covers 2.4 to 6.4 and leaves columns 2 and 6 partly covered.
        // Rounded, it covers 2 to 6, so column 2 is full and column 6 empty.
        bitmap->setX(2.4);
        root->addChild(bitmap);
        const auto target = canvas(8, 4);
        target->draw(*root);
        EXPECT_EQ(alphaOf(target->getPixel32(2, 1)) == 255u, c.crisp);
        EXPECT_EQ(alphaOf(target->getPixel32(6, 1)) > 0u, !c.crisp);
    }
}

TEST(BitmapRenderTest, BitmapsShareTheirPixels) {
    const auto pixels = BitmapData::create(2, 2, true, 0xFF00FF00u);
    auto root = std::make_shared<Sprite>();
    root->addChild(std::make_shared<Bitmap>(pixels));
    // Changed after the Bitmap was made, so the new pixel shows only if the Bitmap refers to the
    // data and holds no copy.
    pixels->setPixel32(0, 0, 0xFF0000FFu);
    const auto target = canvas(2, 2);
    target->draw(*root);
    EXPECT_EQ(target->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(1, 1), 0xFF00FF00u);
}

TEST(GraphicsRenderTest, StrokesLieAboveTheFillTheyWereDrawnWith) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x0000FF);
    shape->graphics().lineStyle(4, 0xFF0000);
    shape->graphics().drawRect(4, 4, 12, 12);
    shape->graphics().endFill();
    const auto target = canvas(20, 20);
    target->draw(*shape);
    // The stroke of 4 runs along x = 4 and covers 2 to 6. Pixel 4 is in its inner half, where the
    // fill lies too, so red there means that the stroke is on top.
    EXPECT_EQ(target->getPixel32(4, 10), 0xFFFF0000u);
    EXPECT_EQ(target->getPixel32(10, 10), 0xFF0000FFu);
}

TEST(GraphicsRenderTest, RoundedCornersLeaveTheCornerEmpty) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x00FF00);
    // No endFill follows, so the last check also covers a fill that is still open when the shape
    // is drawn.
    shape->graphics().drawRoundRect(0, 0, 20, 20, 12);
    const auto target = canvas(20, 20);
    target->draw(*shape);
    EXPECT_EQ(target->getPixel32(0, 0), 0u);
    EXPECT_EQ(target->getPixel32(10, 0), 0xFF00FF00u) << "an unfinished fill is still drawn";
}

TEST(GraphicsRenderTest, CurveBendsTowardsItsControlPoint) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().moveTo(0, 0);
    shape->graphics().curveTo(10, 20, 20, 0);
    shape->graphics().endFill();
    const auto target = canvas(20, 20);
    target->draw(*shape);
    // A quadratic curve's middle is half its control point's offset from the chord, here (10, 10).
    // Row 8 is thus filled and row 12 is not.
    EXPECT_EQ(alphaOf(target->getPixel32(10, 8)), 255u);
    EXPECT_EQ(target->getPixel32(10, 12), 0u) << "the curve peaks at half the control point's depth";
    // The bounds follow the curve itself; taking in the control point would give 20.
    EXPECT_NEAR(shape->getRect(*shape).height, 10, 1e-6);
}

TEST(GraphicsRenderTest, HairlineStaysOneDevicePixelWhenScaled) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().lineStyle(0, 0x000000);
    // Scaled by 2, the line lies at y = 5.5, the middle of row 5, so one device pixel of thickness
    // fills exactly that row. A thickness of 2 would spill into rows 4 and 6.
    shape->graphics().moveTo(0, 2.75);
    shape->graphics().lineTo(10, 2.75);
    shape->setScaleX(2);
    shape->setScaleY(2);
    auto root = std::make_shared<Sprite>();
    root->addChild(shape);
    const auto target = canvas(24, 12);
    target->draw(*root);
    EXPECT_EQ(alphaOf(target->getPixel32(10, 5)), 255u);
    EXPECT_EQ(target->getPixel32(10, 4), 0u);
    EXPECT_EQ(target->getPixel32(10, 6), 0u);
}

TEST(GraphicsRenderTest, ZeroScaleDrawsNothingAndLeavesTheTargetUsable) {
    auto root = std::make_shared<Sprite>();
    auto flat = square(0, 0, 4);
    // A zero scale makes a matrix with no inverse, and the scroll rectangle adds a clip that has
    // no area. The sibling drawn next shows that neither stays in force on the target.
    flat->setScaleX(0);
    flat->setScrollRect(Rectangle(0, 0, 4, 4));
    root->addChild(flat);
    root->addChild(square(6, 0, 2, 0x0000FF));
    const auto target = canvas(8, 8);
    target->draw(*root);
    EXPECT_EQ(target->getPixel32(0, 0), 0u);
    EXPECT_EQ(target->getPixel32(6, 0), 0xFF0000FFu);
}

TEST(DrawSourceTest, ScrollRectOfTheSourceCutsOneFrameOutOfAnAtlas) {
    const auto atlas = BitmapData::create(8, 4, true, 0xFFFF0000u);
    atlas->fillRect(Rectangle(4, 0, 4, 4), 0xFF0000FFu);
    // The left half of the atlas is red and the right half blue, and the cut below takes the blue
    // one.
    Bitmap frame(atlas, PixelSnapping::never, true);
    frame.setScrollRect(Rectangle(4, 0, 4, 4));
    const auto target = canvas(32, 32);
    Matrix m;
    // Scale comes first, then the move: the 4 x 4 frame becomes 8 x 8 and lands at 10 to 18. In
    // the other order the move would be doubled too.
    m.scale(2, 2);
    m.translate(10, 10);
    target->draw(frame, m, {}, true);
    const auto ink = inkBox(*target);
    EXPECT_EQ(ink.x0, 10);
    EXPECT_EQ(ink.x1, 18);
    EXPECT_EQ(ink.y1, 18);
    // This column borders the red half in the atlas, so sampling beyond the cut would tint it.
    EXPECT_EQ(target->getPixel32(10, 10), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(17, 17), 0xFF0000FFu) << "no red bleeds in from the neighbouring frame";
}

TEST(DrawSourceTest, FiltersOfTheSourceApplyAndOpaqueTargetsStayOpaque) {
    const auto pixels = BitmapData::create(4, 4, true, 0xFF000000u);
    Bitmap glowing(pixels);
    glowing.setFilters({std::make_shared<GlowFilter>(0xFF0000, 1, 4, 4, 2, 1)});
    const auto target = BitmapData::create(16, 16, false, 0xFFFFFFFFu);
    target->draw(glowing, Matrix(1, 0, 0, 1, 6, 6));
    EXPECT_EQ(target->getPixel32(7, 7), 0xFF000000u);
    // The bitmap covers 6 to 10, so column 5 is glow over the white background. Red stays at 255
    // in both colours, and the drop in green is what reveals the glow.
    const std::uint32_t halo = target->getPixel32(5, 7);
    EXPECT_EQ(alphaOf(halo), 255u);
    EXPECT_EQ(redOf(halo), 255u);
    EXPECT_LT(support::greenOf(halo), 255u) << "the red glow shows over the white";
    EXPECT_EQ(target->getPixel32(0, 0), 0xFFFFFFFFu);
}

// fillAndDraw leaves out what cannot change a target of one colour; its pixels must be those of a fill
// followed by a plain draw, whatever lies under or over the veil.
struct UniformCase {
    // Becomes part of the test's name through the generator at the end, so it must be unique and
    // made of letters, digits or underscores.
    const char* name;
    std::uint32_t stage;
    // A function and not a finished tree, because parameters are set up when tests are registered;
    // each test then builds its own objects.
    std::function<std::shared_ptr<Sprite>()> tree;
};

class UniformTargetTest : public testing::TestWithParam<UniformCase> {};

// The edges fall between pixels, at 3.5 to 43.8 and 2.25 to 32.95, so the comparison includes
// partly covered pixels as well as full ones.
std::shared_ptr<Shape> veil(std::uint32_t color, double alpha) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(color, alpha);
    shape->graphics().drawRect(3.5, 2.25, 40.3, 30.7);
    shape->graphics().endFill();
    return shape;
}

// Children are added in list order, so a later one is drawn over an earlier one.
std::shared_ptr<Sprite> holding(std::initializer_list<std::shared_ptr<platform::display::DisplayObject>> children) {
    auto root = std::make_shared<Sprite>();
    for (const auto& child : children) {
        root->addChild(child);
    }
    return root;
}

TEST_P(UniformTargetTest, PixelsAreThoseOfAFillThenADraw) {
    const std::shared_ptr<Sprite> root = GetParam().tree();
    // Both bitmaps start white, so on the darker stages a missing fill would leave a visible
    // difference.
    const auto expected = BitmapData::create(48, 40, false, 0xFFFFFFFFu);
    // The stage colour has no alpha bits, so full opacity is added for the fill.
    expected->fillRect(expected->rect(), 0xFF000000u | GetParam().stage);
    expected->draw(*root);
    const auto drawn = BitmapData::create(48, 40, false, 0xFFFFFFFFu);
    drawn->fillAndDraw(GetParam().stage, *root, drawn->rect());
    const auto want = expected->pixels();
    const auto got = drawn->pixels();
    EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin(), got.end()));
}

// In the plain cases the veil has the stage's colour and lies on nothing else, so leaving it out
// can go unnoticed. The others put something under it or alter how it looks, where leaving it out
// would show.
INSTANTIATE_TEST_SUITE_P(
    Veils, UniformTargetTest,
    testing::Values(UniformCase{"BlackOverBlack", 0x000000,
                                [] {
                                    // The square comes after the veil and must appear in full,
                                    // whatever happens to the veil.
                                    return holding({veil(0x000000, 0.8), square(10, 10, 4)});
                                }},
                    UniformCase{"WhiteOverWhite", 0xFFFFFF,
                                [] {
                                    return holding({veil(0xFFFFFF, 0.3), square(10, 10, 4)});
                                }},
                    UniformCase{"GreyOverGrey", 0x808080, [] { return holding({veil(0x808080, 0.8)}); }},
                    UniformCase{"OverASquare", 0x000000,
                                [] {
                                    // Here the veil matters although it matches the stage: at 0.8
                                    // it takes the square's red from 255 down to about 51.
                                    return holding({square(5, 5, 20), veil(0x000000, 0.8)});
                                }},
                    UniformCase{"OverABitmap", 0x000000,
                                [] {
                                    // The bitmap covers 0 to 8 and the veil starts at 3.5, so part
                                    // of the green is dimmed and part is not.
                                    return holding(
                                        {std::make_shared<Bitmap>(BitmapData::create(8, 8, true, 0xFF00FF00u)),
                                         veil(0x000000, 0.5)});
                                }},
                    UniformCase{"ColourTransformed", 0x000000,
                                [] {
                                    auto shape = veil(0x000000, 0.8);
                                    ColorTransform red;
                                    // Adds 255 to red, so the veil draws red although its fill
                                    // colour equals the stage's.
                                    red.redOffset = 255;
                                    shape->setColorTransform(red);
                                    return holding({shape});
                                }},
                    UniformCase{"Stroked", 0x000000,
                                [] {
                                    auto shape = veil(0x000000, 0.8);
                                    // The white outline shows on black, so the shape cannot be
                                    // judged by its fill alone.
                                    shape->graphics().lineStyle(2, 0xFFFFFF);
                                    shape->graphics().drawRect(6, 6, 10, 10);
                                    return holding({shape});
                                }},
                    UniformCase{"Filtered", 0x000000,
                                [] {
                                    auto shape = veil(0x000000, 0.8);
                                    // The red glow appears around a veil that would itself be
                                    // invisible on black.
                                    shape->setFilters({std::make_shared<GlowFilter>(0xFF0000, 1, 4, 4, 2, 1)});
                                    return holding({shape});
                                }},
                    UniformCase{"InATranslucentContainer", 0xFFFFFF,
                                [] {
                                    auto inner = holding({veil(0xFFFFFF, 0.8), square(2, 2, 6, 0x0000FF, 0.5)});
                                    // The container's alpha halves both children, the veil's 0.8
                                    // to 0.4. The blue square spans 2 to 8 and overlaps the veil's
                                    // corner, so they also have to combine correctly.
                                    inner->setAlpha(0.5);
                                    return holding({inner});
                                }}),
    [](const testing::TestParamInfo<UniformCase>& info) { return std::string(info.param.name); });
