/*
 * Checks how a display object's placement, bounds, filters, hit testing and masks work out. A
 * small tree with a move, a stretch and a quarter turn supplies coordinates that can be followed
 * by hand through each parent space. The placement tests set parts such as scale, rotation or
 * width and read them back through the matrix, or the other way round, since both views must
 * agree. The hit and mask tests add questions of shape, visibility and mask ownership on top of
 * those transforms.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/filters/GlowFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::DisplayObject;
using platform::display::Shape;
using platform::display::Sprite;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// Compares with a small tolerance because rotations go through sine and cosine, which leave tiny
// remainders where exact arithmetic would give whole numbers.
void expectRect(const Rectangle& actual, const Rectangle& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

// Fills without a line style, so the bounds are exactly the given rectangle with no stroke width
// added.
std::shared_ptr<Shape> filledRect(double x, double y, double w, double h) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(x, y, w, h);
    shape->graphics().endFill();
    return shape;
}

// root (100, 50) > middle (10, 20) scaled 2 across > leaf (5, 5) turned 90 degrees, a 10 x 5 rectangle.
class NestedTree : public testing::Test {
protected:
    void SetUp() override {
        root->setX(100);
        root->setY(50);
        middle->setX(10);
        middle->setY(20);
        middle->setScaleX(2);
        leaf->setX(5);
        leaf->setY(5);
        leaf->setRotation(90);
        // The transforms are set before the tree is joined; the expected values depend on the
        // finished chain leaf, middle, root.
        root->addChild(middle);
        middle->addChild(leaf);
    }

    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> middle = std::make_shared<Sprite>();
    std::shared_ptr<Shape> leaf = filledRect(0, 0, 10, 5);
    // Stays outside the tree with an untouched matrix, so its space coincides with global space
    // until a test moves it.
    std::shared_ptr<Sprite> elsewhere = std::make_shared<Sprite>();
};

} // namespace

TEST_F(NestedTree, BoundsOfTheLeafInEachSpace) {
    expectRect(leaf->getBounds(*leaf), {0, 0, 10, 5});
    // The quarter turn maps (x, y) to (-y, x), so the 10 x 5 box covers x from -5 to 0 and y from
    // 0 to 10; the move by (5, 5) makes that {0, 5, 5, 10}. In root space x doubles and moves by
    // 10 and y moves by 20, giving {10, 25, 10, 10}. Root's own position adds (100, 50) for
    // elsewhere.
    expectRect(leaf->getBounds(*middle), {0, 5, 5, 10});
    expectRect(leaf->getBounds(*root), {10, 25, 10, 10});
    expectRect(leaf->getBounds(*elsewhere), {110, 75, 10, 10});
}

TEST_F(NestedTree, BoundsOfAContainerInItsChildsSpace) {
    // Root's only drawn content is the leaf, so converting back into leaf space must undo both the
    // turn and the stretch and return the original box.
    expectRect(root->getBounds(*leaf), {0, 0, 10, 5});
    elsewhere->setX(110);
    elsewhere->setScaleY(0.5);
    // The content's global box is {110, 75, 10, 10}. Moving elsewhere to 110 brings x to 0, and
    // its halved y scale doubles the vertical figures: 75 becomes 150 and height 10 becomes 20.
    expectRect(middle->getBounds(*elsewhere), {0, 150, 10, 20});
}

TEST_F(NestedTree, WidthAndHeightAreBoundsInTheParentSpace) {
    // The object's own scale and rotation count in its size: middle's content is 5 wide and
    // stretched by 2, while the turned leaf swaps its 10 x 5 into 5 x 10.
    EXPECT_NEAR(middle->width(), 10, 1e-9);
    EXPECT_NEAR(middle->height(), 10, 1e-9);
    EXPECT_NEAR(leaf->width(), 5, 1e-9);
    EXPECT_NEAR(leaf->height(), 10, 1e-9);
}

TEST_F(NestedTree, LocalToGlobalAndBack) {
    // The point (10, 0) turns to (0, 10), moves to (5, 15) in middle, becomes (20, 35) in root and
    // ends at (120, 85) globally.
    const Point global = leaf->localToGlobal({10, 0});
    EXPECT_NEAR(global.x, 120, 1e-9);
    EXPECT_NEAR(global.y, 85, 1e-9);
    const Point local = leaf->globalToLocal(global);
    EXPECT_NEAR(local.x, 10, 1e-9);
    EXPECT_NEAR(local.y, 0, 1e-9);
}

TEST_F(NestedTree, ZeroScaleMakesGlobalToLocalUndefined) {
    // A zero scale flattens the y axis, so the combined matrix has no inverse. The answer is NaN
    // in both coordinates rather than an arbitrary point, and callers have to expect that.
    middle->setScaleY(0);
    const Point local = leaf->globalToLocal({1, 1});
    EXPECT_TRUE(std::isnan(local.x));
    EXPECT_TRUE(std::isnan(local.y));
}

TEST(DisplayObjectBoundsTest, StrokesCountInBoundsButNotInRect) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().lineStyle(4, 0x000000, 1, false, platform::display::LineScaleMode::normal,
                                platform::display::CapsStyle::square);
    shape->graphics().beginFill(0xFFFFFF);
    shape->graphics().drawRect(10, 10, 20, 30);
    shape->graphics().endFill();
    expectRect(shape->getRect(*shape), {10, 10, 20, 30});
    // Half of the 4-wide stroke lies outside the path, so the box grows by 2 on each side: 10
    // becomes 8, 20 becomes 24 and 30 becomes 34.
    expectRect(shape->getBounds(*shape), {8, 8, 24, 34});
}

TEST(DisplayObjectBoundsTest, EmptyContainerHasNoSize) {
    auto sprite = std::make_shared<Sprite>();
    EXPECT_EQ(sprite->width(), 0);
    // No scale can turn a width of 0 into 50, so the request leaves scaleX at 1 instead of
    // dividing by zero.
    sprite->setWidth(50);
    EXPECT_EQ(sprite->scaleX(), 1) << "nothing to stretch";
}

TEST(DisplayObjectBoundsTest, FiltersDoNotChangeTheBounds) {
    auto shape = filledRect(0, 0, 10, 10);
    // The glow would paint beyond the shape's edges, yet the bounds describe the geometry alone.
    shape->setFilters({std::make_shared<platform::filters::GlowFilter>(0xFFFFFF, 1, 8, 8)});
    expectRect(shape->getBounds(*shape), {0, 0, 10, 10});
}

TEST(DisplayObjectBoundsTest, ScrollRectIsTheVisibleAreaAndMovesTheContent) {
    auto view = std::make_shared<Sprite>();
    auto content = filledRect(0, 0, 100, 100);
    view->addChild(content);
    view->setX(5);
    view->setScrollRect(Rectangle(20, 30, 40, 10));
    // The size comes from the scroll rectangle, not from the 100 x 100 content behind it.
    EXPECT_NEAR(view->width(), 40, 1e-9);
    EXPECT_NEAR(view->height(), 10, 1e-9);
    // The rectangle's corner (20, 30) is shifted to view's origin, and view's x of 5 then places
    // it at (5, 0).
    const Point global = content->localToGlobal({20, 30});
    EXPECT_NEAR(global.x, 5, 1e-9);
    EXPECT_NEAR(global.y, 0, 1e-9);
}

TEST(DisplayObjectPlacementTest, SettingWidthAndHeightRescales) {
    auto shape = filledRect(0, 0, 10, 5);
    shape->setWidth(30);
    shape->setHeight(20);
    EXPECT_NEAR(shape->scaleX(), 3, 1e-12);
    EXPECT_NEAR(shape->scaleY(), 4, 1e-12);
    shape->setRotation(30);
    // With a 30 degree turn the height contributes to the width too: 10 * scaleX * cos 30 + 5 * 4
    // * sin 30 = 40 gives a scaleX of about 3.46. Multiplying the old scale by the ratio of widths
    // would miss the target, because the second term does not change with scaleX.
    shape->setWidth(40);
    EXPECT_NEAR(shape->width(), 40, 1e-9);
    EXPECT_NEAR(shape->scaleY(), 4, 1e-12);
}

TEST(DisplayObjectPlacementTest, QuarterTurnedObjectCannotReachAWidthThroughScaleX) {
    auto shape = filledRect(0, 0, 10, 5);
    shape->setRotation(90);
    // At 90 degrees the width comes from the 5-unit side times scaleY, so scaleX has no influence
    // on it and is left at 1. The height likewise depends on scaleX alone, so setHeight cannot
    // alter it.
    shape->setWidth(40);
    EXPECT_NEAR(shape->width(), 5, 1e-9);
    EXPECT_EQ(shape->scaleX(), 1);
    shape->setHeight(40);
    EXPECT_NEAR(shape->height(), 10, 1e-9);
}

TEST(DisplayObjectPlacementTest, MirroredObjectStaysMirroredWhenResized) {
    auto shape = filledRect(0, 0, 10, 5);
    shape->setScaleX(-1);
    shape->setWidth(20);
    // Only the magnitude is solved for; the sign of the old scale is kept, otherwise resizing
    // would flip the object back.
    EXPECT_EQ(shape->scaleX(), -2);
    EXPECT_NEAR(shape->width(), 20, 1e-9);
}

TEST(DisplayObjectPlacementTest, ValuesThatAreNotFiniteAreIgnored) {
    auto shape = filledRect(0, 0, 10, 5);
    shape->setX(3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    shape->setX(nan);
    shape->setScaleY(inf);
    shape->setRotation(nan);
    shape->setAlpha(nan);
    shape->setWidth(nan);
    shape->setHeight(inf);
    // One NaN entry causes the whole matrix to be ignored, so the position 3 set earlier survives.
    shape->setMatrix(Matrix(nan, 0, 0, 1, 0, 0));
    EXPECT_EQ(shape->x(), 3);
    EXPECT_EQ(shape->scaleY(), 1);
    EXPECT_EQ(shape->rotation(), 0);
    EXPECT_EQ(shape->alpha(), 1);
    EXPECT_EQ(shape->width(), 10);
    EXPECT_EQ(shape->matrix(), Matrix(1, 0, 0, 1, 3, 0));
}

TEST(DisplayObjectPlacementTest, RotationIsKeptWithinAHalfTurnEitherWay) {
    // Whole turns are added or removed until the angle lies above -180 and at most 180. So 270
    // becomes -90, -450 becomes -90, and -180 is stored as 180, giving a half turn a single form.
    const struct {
        double set;
        double kept;
    } cases[] = {{270, -90}, {180, 180}, {-180, 180}, {540, 180}, {-450, -90}, {45, 45}};
    Shape shape;
    for (const auto& c : cases) {
        shape.setRotation(c.set);
        EXPECT_NEAR(shape.rotation(), c.kept, 1e-9) << c.set;
    }
}

TEST(DisplayObjectPlacementTest, MatrixAndPartsStayInStep) {
    Shape shape;
    shape.setScaleX(2);
    shape.setRotation(90);
    shape.setX(7);
    // Scaling by 2 and then turning by 90 degrees gives a = 2 * cos 90 = 0 and b = 2 * sin 90 = 2.
    EXPECT_NEAR(shape.matrix().a, 0, 1e-12);
    EXPECT_NEAR(shape.matrix().b, 2, 1e-12);
    EXPECT_EQ(shape.matrix().tx, 7);

    Matrix m;
    m.createBox(3, 0.5, -M_PI / 2, 1, 2);
    shape.setMatrix(m);
    EXPECT_NEAR(shape.scaleX(), 3, 1e-12);
    EXPECT_NEAR(shape.scaleY(), 0.5, 1e-12);
    EXPECT_NEAR(shape.rotation(), -90, 1e-9);
    // Changing one part after setMatrix rebuilds the matrix from the decomposed scale, rotation
    // and position. With -90 degrees c equals scaleY, so it goes from 0.5 to 1, while y keeps the
    // 2 from the matrix.
    shape.setScaleY(1);
    EXPECT_NEAR(shape.matrix().c, 1, 1e-12) << "rebuilt from the decomposed parts";
    EXPECT_EQ(shape.y(), 2);
}

TEST(DisplayObjectPlacementTest, AlphaIsClampedAndLivesInTheColourTransform) {
    Shape shape;
    shape.setAlpha(1.5);
    EXPECT_EQ(shape.alpha(), 1);
    shape.setAlpha(-0.2);
    EXPECT_EQ(shape.alpha(), 0);
    shape.setAlpha(0.25);
    EXPECT_EQ(shape.colorTransform().alphaMultiplier, 0.25);
}

TEST(DisplayObjectFiltersTest, FiltersAreCopiedWhenSet) {
    auto glow = std::make_shared<platform::filters::GlowFilter>(0x00FF00);
    Shape shape;
    // The null entry is dropped, and the stored filter is a separate object, so recolouring glow
    // afterwards does not reach the shape.
    shape.setFilters({glow, nullptr});
    ASSERT_EQ(shape.filters().size(), 1u);
    EXPECT_NE(shape.filters()[0], glow);
    glow->color = 0x0000FF;
    EXPECT_EQ(dynamic_cast<const platform::filters::GlowFilter&>(*shape.filters()[0]).color, 0x00FF00u);
}

// Puts a circle of radius 10 in a holder moved by 100, so its centre is at (150, 50) globally and
// its box runs from (140, 40) to (160, 60). Hit points are given in global coordinates.
class HitTestPointTest : public testing::Test {
protected:
    void SetUp() override {
        holder->setX(100);
        circle->graphics().beginFill(0x00FF00);
        circle->graphics().drawCircle(50, 50, 10);
        circle->graphics().endFill();
        holder->addChild(circle);
    }
    std::shared_ptr<Sprite> holder = std::make_shared<Sprite>();
    std::shared_ptr<Shape> circle = std::make_shared<Shape>();
};

TEST_F(HitTestPointTest, ShapeFlagTellsTheCircleFromItsBox) {
    // The corner point lies 8.5 from the centre on both axes, a distance of about 12.0: beyond the
    // radius of 10 but within the box.
    const struct {
        double x, y;
        bool box, shape;
    } cases[] = {
        {150, 50, true, true},      // centre
        {159, 50, true, true},      // just inside the edge
        {141.5, 41.5, true, false}, // corner of the box, outside the circle
        {170, 50, false, false},    // beyond
        {50, 50, false, false},     // where the circle would be without its parent's move
    };
    for (const auto& c : cases) {
        EXPECT_EQ(circle->hitTestPoint(c.x, c.y, false), c.box) << c.x << "," << c.y;
        EXPECT_EQ(circle->hitTestPoint(c.x, c.y, true), c.shape) << c.x << "," << c.y;
        EXPECT_EQ(holder->hitTestPoint(c.x, c.y, true), c.shape) << "through the parent " << c.x << "," << c.y;
    }
}

TEST_F(HitTestPointTest, InvisibleChildrenAreNotHitThroughTheirParent) {
    circle->setVisible(false);
    EXPECT_FALSE(holder->hitTestPoint(150, 50, true));
    // Visibility is considered when a parent searches its children; a hidden object that is asked
    // directly still reports the hit.
    EXPECT_TRUE(circle->hitTestPoint(150, 50, true));
}

TEST_F(HitTestPointTest, MaskLimitsTheShapeHit) {
    // Inside holder the mask spans global x from 100 to 150, so it cuts the circle at its centre:
    // 145 is kept and 155 is cut away, though both lie in the circle.
    auto leftHalf = filledRect(0, 0, 50, 200);
    holder->addChild(leftHalf);
    ASSERT_TRUE(circle->setMask(leftHalf));
    EXPECT_TRUE(circle->hitTestPoint(145, 50, true));
    EXPECT_FALSE(circle->hitTestPoint(155, 50, true));
    EXPECT_FALSE(holder->hitTestPoint(10, 10, true)) << "a mask is not content of its own";
}

TEST(HitTestBitmapTest, BitmapIsHitOverItsWholeRectangle) {
    // The pixels are fully transparent, which shows that the shape flag does not look at alpha for
    // bitmaps. The left and top edges belong to the rectangle, the right edge at 4 does not.
    auto bitmap = std::make_shared<Bitmap>(BitmapData::create(4, 4, true, 0u));
    EXPECT_TRUE(bitmap->hitTestPoint(0, 0, true));
    EXPECT_TRUE(bitmap->hitTestPoint(3.9, 3.9, true));
    EXPECT_FALSE(bitmap->hitTestPoint(4, 0, true));
}

TEST(MaskRulesTest, MasksThatWouldLoopAreRefused) {
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    auto a = std::make_shared<Shape>();
    auto b = std::make_shared<Shape>();
    parent->addChild(child);
    // Neither the object itself nor one of its ancestors may be its mask, and a refusal must leave
    // an existing mask relation intact, as maskOwner confirms at the end.
    EXPECT_FALSE(child->setMask(child));
    EXPECT_FALSE(child->setMask(parent));
    EXPECT_TRUE(a->setMask(b));
    EXPECT_FALSE(b->setMask(a)) << "a masks-each-other loop";
    EXPECT_EQ(b->maskOwner(), a.get());
}

TEST(MaskRulesTest, AMaskServesOneObjectAtATime) {
    auto mask = std::make_shared<Shape>();
    auto first = std::make_shared<Shape>();
    auto second = std::make_shared<Shape>();
    ASSERT_TRUE(first->setMask(mask));
    // Giving the mask to second takes it from first, so both ends of the link have to be updated.
    ASSERT_TRUE(second->setMask(mask));
    EXPECT_EQ(first->mask(), nullptr);
    EXPECT_EQ(mask->maskOwner(), second.get());
    // Destroys the owner while the mask lives on; its back link must be cleared then, or it would
    // dangle.
    second.reset();
    EXPECT_EQ(mask->maskOwner(), nullptr);
}
