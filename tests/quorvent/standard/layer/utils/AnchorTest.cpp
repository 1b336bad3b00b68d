/*
 * Tests Anchor, a point that is read either as fractions of an area or as pixels. relocate sets a
 * display object's position from that point, and translate then shifts the position by it, so an
 * anchor followed by a reversed pivot lines two points up. The shared presets run through one
 * parameterised test. The others cover clamping, ownership of the point, and calls with a null
 * target or no point.
 */
#include "quorvent/standard/layer/utils/Anchor.h"

#include "platform/display/Shape.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvent::standard::layer::utils {
namespace {

using platform::display::Shape;
using tools::math::Point;

struct PresetCase {
    std::string name;
    // A pointer to the preset's function rather than its result, so the test can call it twice and
    // compare the instances.
    const std::shared_ptr<Anchor>& (*preset)();
    double x;
    double y;
};

class AnchorPresets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(AnchorPresets, PlaceAnObjectAtTheirFractionOfTheArea) {
    const PresetCase& c = GetParam();
    const std::shared_ptr<Anchor>& anchor = c.preset();
    EXPECT_TRUE(anchor->isPercent);
    EXPECT_EQ(anchor->point()->x, c.x);
    EXPECT_EQ(anchor->point()->y, c.y);
    EXPECT_EQ(c.preset().get(), anchor.get()) << "one shared instance";

    auto shape = std::make_shared<Shape>();
    // Width and height differ, so mixed up axes would show: centerRight has to give 200 and 50.
    anchor->relocate(shape.get(), 200, 100);
    EXPECT_EQ(shape->x(), c.x * 200);
    EXPECT_EQ(shape->y(), c.y * 100);
}

INSTANTIATE_TEST_SUITE_P(Anchor, AnchorPresets,
                         ::testing::Values(PresetCase{"topLeft", &Anchor::topLeft, 0, 0},
                                           PresetCase{"topCenter", &Anchor::topCenter, 0.5, 0},
                                           PresetCase{"topRight", &Anchor::topRight, 1, 0},
                                           PresetCase{"centerLeft", &Anchor::centerLeft, 0, 0.5},
                                           PresetCase{"center", &Anchor::center, 0.5, 0.5},
                                           PresetCase{"centerRight", &Anchor::centerRight, 1, 0.5},
                                           PresetCase{"botLeft", &Anchor::botLeft, 0, 1},
                                           PresetCase{"botCenter", &Anchor::botCenter, 0.5, 1},
                                           PresetCase{"botRight", &Anchor::botRight, 1, 1}),
                         [](const auto& info) { return info.param.name; });

// A fraction has to stay between 0 and 1, so 1.5 becomes 1 and -0.2 becomes 0. Pixel values have
// no such range and are kept as given.
TEST(Anchor, SetPositionClampsPercentFractionsOnly) {
    Anchor percent(std::make_shared<Point>(), true);
    percent.setPosition(1.5, -0.2);
    EXPECT_EQ(percent.point()->x, 1);
    EXPECT_EQ(percent.point()->y, 0);

    Anchor absolute(std::make_shared<Point>(), false);
    absolute.setPosition(1.5, -0.2);
    EXPECT_EQ(absolute.point()->x, 1.5);
    EXPECT_EQ(absolute.point()->y, -0.2);
}

TEST(Anchor, RelocateWithoutAreaPutsAPercentTargetAtTheOrigin) {
    auto shape = std::make_shared<Shape>();
    shape->setX(40);
    shape->setY(30);
    // With the area left out, both fractions come to 0, whatever the point is; the old position is
    // overwritten.
    Anchor(std::make_shared<Point>(0.7, 0.3)).relocate(shape.get());
    EXPECT_EQ(shape->x(), 0);
    EXPECT_EQ(shape->y(), 0);
}

TEST(Anchor, AbsoluteAnchorsPlaceAndMoveByPixels) {
    auto shape = std::make_shared<Shape>();
    Anchor anchor(std::make_shared<Point>(10, 20), false);
    // The area of 500 by 500 plays no part for an anchor in pixels.
    anchor.relocate(shape.get(), 500, 500);
    EXPECT_EQ(shape->x(), 10);
    EXPECT_EQ(shape->y(), 20);

    shape->setX(100);
    shape->setY(50);
    // The last argument turns the shift round: 100 - 10 = 90 and 50 - 20 = 30. The call without it
    // adds the same point and brings the shape back.
    anchor.translate(shape.get(), 500, 500, true);
    EXPECT_EQ(shape->x(), 90);
    EXPECT_EQ(shape->y(), 30);
    anchor.translate(shape.get());
    EXPECT_EQ(shape->x(), 100);
    EXPECT_EQ(shape->y(), 50);
}

TEST(Anchor, AnchorThenPivotPutsThePivotPointOfTheObjectOnTheAnchorPoint) {
    auto shape = std::make_shared<Shape>();
    // relocate has to come first, since it overwrites the position that translate only shifts.
    // Here 800 / 2 - 200 / 2 = 300 and 600 / 2 - 100 / 2 = 250.
    Anchor::center()->relocate(shape.get(), 800, 600);
    Anchor::center()->translate(shape.get(), 200, 100, true);
    EXPECT_EQ(shape->x(), 300);
    EXPECT_EQ(shape->y(), 250);

    // Bottom right takes the full sizes: 800 - 200 = 600 and 600 - 100 = 500.
    Anchor::botRight()->relocate(shape.get(), 800, 600);
    Anchor::botRight()->translate(shape.get(), 200, 100, true);
    EXPECT_EQ(shape->x(), 600);
    EXPECT_EQ(shape->y(), 500);
}

TEST(Anchor, KeepsTheFirstPointItselfAndCopiesLaterOnesIntoIt) {
    auto callers = std::make_shared<Point>(0.25, 0.75);
    Anchor anchor(callers);
    EXPECT_EQ(anchor.point(), callers);

    // The point is shared, so a change made by the caller reaches the anchor without a call to it.
    callers->x = 0.5;
    EXPECT_EQ(anchor.point()->x, 0.5);

    // Only the values 3 and 4 are taken over. The anchor keeps its first point object, so the
    // caller's pointer stays valid and sees the new values.
    anchor.setAnchor(std::make_shared<Point>(3, 4), false);
    EXPECT_EQ(anchor.point(), callers);
    EXPECT_EQ(callers->x, 3);
    EXPECT_EQ(callers->y, 4);
    EXPECT_FALSE(anchor.isPercent);
}

TEST(Anchor, AChangedPresetMovesItsUsersAtTheirNextPlacement) {
    // A copy by value: a preset is one instance shared by all its users, so other tests would see
    // the change if it were not put back.
    const Point saved = *Anchor::topCenter()->point();
    auto shape = std::make_shared<Shape>();
    Anchor::topCenter()->setPosition(0.25, 0.5);
    Anchor::topCenter()->relocate(shape.get(), 400, 200);
    Anchor::topCenter()->setPosition(saved.x, saved.y);
    // 0.25 * 400 = 100 and 0.5 * 200 = 100. Restoring the preset does not move the shape, because
    // positions are worked out only at the call.
    EXPECT_EQ(shape->x(), 100);
    EXPECT_EQ(shape->y(), 100);
}

TEST(Anchor, NullTargetsAreIgnored) {
    Anchor anchor(std::make_shared<Point>(1, 1));
    testsupport::RecordingLog log;
    anchor.relocate(nullptr, 10, 10);
    anchor.translate(nullptr, 10, 10, true);
    // A missing target is skipped without a message, unlike a missing point.
    EXPECT_TRUE(log.entries().empty());
}

TEST(Anchor, WithoutAPointItLogsAndLeavesTheTargetAlone) {
    testsupport::RecordingLog log;
    Anchor anchor;
    auto shape = std::make_shared<Shape>();
    // Any position other than 0 will do, so that a wrong move to the origin is noticed.
    shape->setX(7);
    anchor.relocate(shape.get(), 100, 100);
    anchor.translate(shape.get(), 100, 100);
    anchor.setPosition(1, 1);
    EXPECT_EQ(shape->x(), 7);
    EXPECT_TRUE(log.contains("error", "Anchor without a point: relocate skipped"));
    EXPECT_TRUE(log.contains("error", "Anchor without a point: translate skipped"));
    EXPECT_TRUE(log.contains("error", "Anchor without a point: setPosition skipped"));

    auto point = std::make_shared<Point>(2, 3);
    // An anchor made without a point can still be given one later, and it then keeps that very
    // object.
    anchor.setAnchor(point, false);
    EXPECT_EQ(anchor.point(), point);
}

TEST(Anchor, RefusesANullPointOnceOneIsHeld) {
    testsupport::RecordingLog log;
    auto point = std::make_shared<Point>(0.5, 0.5);
    Anchor anchor(point, true);
    anchor.setAnchor(nullptr, false);
    EXPECT_EQ(anchor.point(), point);
    // The whole call is refused, so the flag passed along with the null point is not taken over
    // either.
    EXPECT_TRUE(anchor.isPercent);
    EXPECT_EQ(point->x, 0.5);
    EXPECT_TRUE(log.contains("error", "Anchor already holds a point: a null point is refused"));
}

} // namespace
} // namespace quorvent::standard::layer::utils
