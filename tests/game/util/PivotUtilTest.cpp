/*
 * Checks how a point is moved to the feet of an entity's image. A helper builds entities with a 40
 * x 30 image, and one table test runs variants of them through the same starting point. The point
 * moves by half the scaled width in x and the full scaled height in y, or else keeps its place.
 */
#include "game/util/PivotUtil.h"

#include "platform/display/BitmapData.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/tools/math/Point.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using quorvent::core::entity::Entity;
using quorvent::standard::components::Display;
using quorvent::tools::math::Point;

// A still entity showing a 40 x 30 image drawn at the offset, at the scale.
std::shared_ptr<Entity> still(double offsetX, double offsetY, double scale) {
    auto image = std::make_shared<Display::Image>(
        std::make_shared<quorvent::display::img::ImageBitmap>(platform::display::BitmapData::create(40, 30)), offsetX,
        offsetY);
    auto display = std::make_shared<Display>();
    display->init(image);
    display->setScale(scale);
    auto entity = std::make_shared<Entity>("thing");
    entity->add(display);
    return entity;
}

// At scale 2 the point (100, 200) gains 40 * 2 / 2 = 40 in x and 30 * 2 = 60 in y, giving (140,
// 260). An offset of 0.0009 still counts as none, while 0.001 already leaves the point alone.
TEST(PivotUtilTest, AStillImageDrawnWithoutOffsetMovesThePointToItsFeet) {
    struct Case {
        std::string what;
        std::shared_ptr<Entity> entity;
        double x;
        double y;
    };
    // This entity would move the point if it were not for the added component, so the case
    // isolates the effect of being animated.
    auto animated = still(0, 0, 1);
    animated->add<quorvent::iso::animation::components::Animated>(
        std::make_shared<quorvent::iso::animation::components::Animated>());
    auto noImage = std::make_shared<Entity>("no image");
    noImage->add(std::make_shared<Display>());
    const std::vector<Case> cases{
        {"scale 1", still(0, 0, 1), 120, 230},
        {"scale 2", still(0, 0, 2), 140, 260},
        {"offset within the tolerance", still(0.0009, -0.0009, 1), 120, 230},
        {"x offset", still(0.001, 0, 1), 100, 200},
        {"y offset", still(0, -5, 1), 100, 200},
        {"animated", animated, 100, 200},
        {"a display without image", noImage, 100, 200},
        {"no display", std::make_shared<Entity>("bare"), 100, 200},
    };
    // The call changes the point in place, so each case starts from a new one.
    for (const Case& test : cases) {
        Point point(100, 200);
        util::PivotUtil::placeCoordsToFeet(point, *test.entity);
        EXPECT_EQ(point.x, test.x) << test.what;
        EXPECT_EQ(point.y, test.y) << test.what;
    }
}

} // namespace
