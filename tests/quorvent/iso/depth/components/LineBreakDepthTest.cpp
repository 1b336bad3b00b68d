/*
 * Checks the geometry of a single depth line without an engine. Local points, an x, a depth and
 * two scales go in through init; the line derives world points from them, and isBehind compares a
 * foot with the line's y at that x. Two parameterised suites try feet around an upright and a
 * mirrored line, while the other tests change one property at a time and read the derived values
 * back. Several setters return whether the change was taken, which the tests use to tell ignored
 * input from applied input.
 */
#include "quorvent/iso/depth/components/LineBreakDepth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace quorvent::iso::depth::components {
namespace {

using tools::math::Point;
using PointPtr = LineBreakDepth::PointPtr;

// Each value becomes a new object, which matters because the line removes points by identity and
// not by equal coordinates.
std::vector<PointPtr> points(const std::vector<Point>& values) {
    std::vector<PointPtr> made;
    for (const Point& value : values) {
        made.push_back(std::make_shared<Point>(value));
    }
    return made;
}

// Scene points (0, 100) and (100, 80): a wall rising to the right.
class SlopedLine : public testing::Test {
protected:
    // A world point is the line's x plus local x times its scale, and the depth plus local y times
    // its scale: (100, -20) at depth 100 gives (100, 80).
    SlopedLine() { line.init(points({{0, 0}, {100, -20}}), 0, 100, 1, 1); }
    LineBreakDepth line;
};

// One foot, with depth as its scene y, and whether the line should hide it.
struct BehindCase {
    double x;
    double depth;
    bool behind;
};

class SlopedLineBehind : public SlopedLine, public testing::WithParamInterface<BehindCase> {};

TEST_P(SlopedLineBehind, ComparesTheFootWithTheLineAtItsX) {
    const BehindCase& c = GetParam();
    // The second argument is the entity's x. It equals the x given to init, so the line stays
    // where it was built.
    EXPECT_EQ(line.isBehind(Point(c.x, c.depth), 0), c.behind);
}

INSTANTIATE_TEST_SUITE_P(Feet, SlopedLineBehind,
                         testing::Values(BehindCase{500, 79, true},    // below the lowest y: behind anywhere
                                         BehindCase{-500, 100, false}, // at the highest y: in front anywhere
                                         BehindCase{-50, 99, true},    // left of the line: first point's y
                                         BehindCase{150, 81, false},   // right of the line: last point's y
                                         BehindCase{150, 79.5, true},
                                         BehindCase{50, 89.9, true}, // the line is at 90 halfway
                                         BehindCase{50, 90.1, false}));

TEST_F(SlopedLine, FollowsTheEntityAlongX) {
    // This call also moves the line to x 200, and the checks below depend on it. The foot is then
    // 50 along the line, where y is 90.
    EXPECT_TRUE(line.isBehind(Point(250, 89.9), 200));
    EXPECT_DOUBLE_EQ(line.getXCoord(), 200);
    EXPECT_DOUBLE_EQ(line.getWorldDepthPoints().front()->x, 200);
    EXPECT_DOUBLE_EQ(line.getWorldDepthPoints().back()->x, 300);
}

TEST_F(SlopedLine, ADepthChangeUnderAThousandthIsIgnored) {
    // A change of 0.0005 leaves the old depth and the world points exactly as they were.
    EXPECT_FALSE(line.setDepth(100.0005));
    EXPECT_DOUBLE_EQ(line.getDepth(), 100);
    EXPECT_DOUBLE_EQ(line.getWorldDepthPoints().front()->y, 100);
    EXPECT_TRUE(line.setDepth(10));
    // The local y values are 0 and -20, so depth 10 gives a range from -10 to 10.
    EXPECT_DOUBLE_EQ(line.getWorldMinDepth(), -10);
    EXPECT_DOUBLE_EQ(line.getWorldMaxDepth(), 10);
}

TEST_F(SlopedLine, ScalesApplyToTheWorldPoints) {
    // Scales have a similar tolerance: 0.0005 is too small a change to be taken.
    EXPECT_FALSE(line.setScale(1.0005, 1));
    // The far point (100, -20) becomes x 100 * 2 = 200 and y 100 - 20 * 0.5 = 90.
    EXPECT_TRUE(line.setScale(2, 0.5));
    EXPECT_DOUBLE_EQ(line.getWorldDepthPoints().back()->x, 200);
    EXPECT_DOUBLE_EQ(line.getWorldDepthPoints().back()->y, 90);
    EXPECT_DOUBLE_EQ(line.getRealWidth(), 200);
}

TEST_F(SlopedLine, RemovingAPointDropsItsWorldPoint) {
    const auto first = line.getDepthPoints().front();
    line.removeDepthPoint(std::make_shared<Point>(0, 0)); // equal, but not the same object
    EXPECT_EQ(line.getDepthPoints().size(), 2u);
    line.removeDepthPoint(first);
    // Removal may leave a single point, although setDepthPoints refuses such a list.
    ASSERT_EQ(line.getDepthPoints().size(), 1u);
    ASSERT_EQ(line.getWorldDepthPoints().size(), 1u);
    EXPECT_DOUBLE_EQ(line.getWorldDepthPoints().front()->y, 80);
}

// Local (0, 0) and (100, 50) mirrored at x 500: scene points (500, 0) and (400, 50), y 25 at x 450.
class MirroredLine : public testing::Test, public testing::WithParamInterface<BehindCase> {
protected:
    MirroredLine() { line.init(points({{0, 0}, {100, 50}}), 500, 0, -1, 1); }
    LineBreakDepth line;
};

// Local x rises while scene x falls from 500 to 400, so the ends trade places: a foot left of the
// line is compared with the last local point. At x 420 the local x is 80, which gives y 40.
TEST_P(MirroredLine, IsWalkedInAscendingSceneX) {
    const BehindCase& c = GetParam();
    EXPECT_EQ(line.isBehind(Point(c.x, c.depth), 500), c.behind);
}

INSTANTIATE_TEST_SUITE_P(Feet, MirroredLine,
                         testing::Values(BehindCase{450, 10, true},   // the line is at 25 there
                                         BehindCase{450, 30, false},  //
                                         BehindCase{420, 39, true},   // and at 40 here
                                         BehindCase{380, 49, true},   // left of the line: (400, 50)
                                         BehindCase{520, 1, false})); // right of the line: (500, 0)

TEST(LineBreakDepth, ReleaseLeavesALineAsNew) {
    LineBreakDepth line;
    line.dynamicLine = false;
    line.init(points({{10, 5}, {30, 9}}), 200, 40, -2, 3);
    line.release();
    const LineBreakDepth fresh;
    EXPECT_TRUE(line.getDepthPoints().empty());
    EXPECT_TRUE(line.getWorldDepthPoints().empty());
    EXPECT_EQ(line.dynamicLine, fresh.dynamicLine);
    EXPECT_EQ(line.getXOffset(), fresh.getXOffset());
    EXPECT_EQ(line.getXCoord(), fresh.getXCoord());
    // The bounds of an unused line are NaN, which is unequal even to itself, so comparing them
    // with the fresh line would fail.
    EXPECT_TRUE(std::isnan(line.getWorldMinDepth()));
    EXPECT_TRUE(std::isnan(line.getWorldMaxDepth()));
    EXPECT_EQ(line.getWidth(), fresh.getWidth());
    EXPECT_EQ(line.getScaleX(), fresh.getScaleX());
    EXPECT_EQ(line.getScaleY(), fresh.getScaleY());
    EXPECT_EQ(line.getDepth(), fresh.getDepth());
}

// The fraction is cut towards zero, so 1 - 3.5 gives -2 and points less than 1 apart count as
// equal. The differing y values of 0 and 9 show that y plays no part.
TEST(LineBreakDepth, SortPointXGivesTheTruncatedDifference) {
    const struct {
        double a;
        double b;
        std::int32_t order;
    } cases[] = {{5.9, 1, 4}, {1, 3.5, -2}, {0.75, 0, 0}, {-0.5, 0.25, 0}, {7, 7, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(LineBreakDepth::sortPointX(Point(c.a, 0), Point(c.b, 9)), c.order) << c.a << " " << c.b;
    }
}

TEST(LineBreakDepth, PointsAreKeptInXOrder) {
    LineBreakDepth line;
    line.init(points({{10, 1}, {0, 2}, {5, 3}}), 0, 0, 1, 1);
    std::vector<double> xs;
    for (const auto& point : line.getDepthPoints()) {
        xs.push_back(point->x);
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 5, 10}));
    EXPECT_DOUBLE_EQ(line.getWidth(), 10);
    EXPECT_DOUBLE_EQ(line.getXOffset(), 0);
    // World points follow the sorted order, not the order given: index 1 is local (5, 3).
    EXPECT_DOUBLE_EQ(line.getWorldDepthPoints()[1]->y, 3);
}

TEST(LineBreakDepth, FewerThanTwoPointsAreRefused) {
    LineBreakDepth line;
    EXPECT_FALSE(line.setDepthPoints(points({{1, 1}})));
    EXPECT_TRUE(line.getDepthPoints().empty());
    EXPECT_FALSE(line.setWidth(20));
    // A line without points holds nothing behind it.
    EXPECT_FALSE(line.isBehind(Point(0, -1000), 0));
    // The depth is still taken without points, and the lower bound then falls back to the depth
    // itself.
    EXPECT_TRUE(line.setDepth(50));
    EXPECT_DOUBLE_EQ(line.getWorldMinDepth(), 50);
    EXPECT_FALSE(line.isBehind(Point(0, 0), 0));
}

TEST(LineBreakDepth, WidthAndOffsetMoveTheLocalPoints) {
    LineBreakDepth line;
    line.init(points({{10, 0}, {20, 0}, {30, 0}}), 0, 0, 1, 1);
    // Stretching keeps the first point in place: the width doubles from 20 to 40, so x 20 becomes
    // 10 + 10 * 2 = 30 and x 30 becomes 50.
    EXPECT_TRUE(line.setWidth(40));
    EXPECT_DOUBLE_EQ(line.getDepthPoints()[1]->x, 30);
    EXPECT_DOUBLE_EQ(line.getDepthPoints()[2]->x, 50);
    // The offset is the x of the first point. Changing it from 10 to 0 shifts the points by -10
    // and keeps the width of 40.
    line.setXoffset(0);
    EXPECT_DOUBLE_EQ(line.getDepthPoints()[0]->x, 0);
    EXPECT_DOUBLE_EQ(line.getDepthPoints()[2]->x, 40);
}

// Both points share x 10, so the width is 0 and there is no factor that could turn it into 40.
TEST(LineBreakDepth, ALineOfNoWidthIsNotStretched) {
    LineBreakDepth line;
    line.init(points({{10, 0}, {10, 5}}), 0, 0, 1, 1);
    EXPECT_FALSE(line.setWidth(40));
    EXPECT_DOUBLE_EQ(line.getDepthPoints()[1]->x, 10);
}

} // namespace
} // namespace quorvent::iso::depth::components
