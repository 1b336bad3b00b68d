/*
 * Checks the draw order that the depth sorter gives to characters, which have one depth, and to
 * lines, whose depth varies along x. The fixture puts the sorter in an engine, its helpers add
 * complete entities, and the tests then read the render index of the displays, mostly after an
 * engine update. A smaller depth means farther back and a lower index, and numbering starts at 1.
 * The parameterised tests run with useComplexDepthSort off and on, so both ways of sorting must
 * give the same result.
 */
#include "quorvent/iso/depth/DepthSortSystem.h"

#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::depth {
namespace {

using components::IsoDepth;
using components::LineBreakDepth;
using core::entity::Entity;
using standard::components::Display;
using standard::components::Position2d;
using tools::math::Point;

// Run once with each update.
class DepthSortFixture : public testing::TestWithParam<bool> {
protected:
    DepthSortFixture() {
        sorter.useComplexDepthSort = GetParam();
        engine.addSystem(sorter, 60);
    }

    // The depth doubles as the scene y, so a character's feet stand exactly where its depth says.
    // Components are added before the entity joins the engine, so it enters complete.
    std::shared_ptr<Display> character(double x, double depth) {
        const auto display = drawn(x, depth);
        entity->add(std::make_shared<IsoDepth>(depth));
        engine.addEntity(entity);
        return display;
    }

    // A line from local (-50, 0) to (50, -rise), at that depth, with the scene's vertical scale.
    std::shared_ptr<Display> wall(double x, double depth, double rise = 0, double scaleY = 1) {
        const auto display = drawn(x, depth);
        // Each call replaces lastLine, so a test that adds several walls can inspect only the
        // latest one through it.
        lastLine = std::make_shared<LineBreakDepth>();
        lastLine->init({std::make_shared<Point>(-50, 0), std::make_shared<Point>(50, -rise)}, x, depth, 1, scaleY);
        entity->add(lastLine);
        engine.addEntity(entity);
        return display;
    }

    // The result follows the order of the argument, so a test lists its displays from back to
    // front and compares with 1, 2, 3 and so on.
    static std::vector<std::int32_t> indices(const std::vector<std::shared_ptr<Display>>& displays) {
        std::vector<std::int32_t> found;
        for (const auto& display : displays) {
            found.push_back(display->renderIndex);
        }
        return found;
    }

    core::Engine engine;
    DepthSortSystem sorter;
    std::shared_ptr<LineBreakDepth> lastLine;

private:
    std::shared_ptr<Display> drawn(double x, double y) {
        // The counter gives each entity of a test its own name.
        entity = std::make_shared<Entity>("e" + std::to_string(m_made++));
        auto display = std::make_shared<Display>();
        display->init(nullptr);
        entity->add(std::make_shared<Position2d>(x, y, 0)).add(display);
        return display;
    }

    std::shared_ptr<Entity> entity;
    int m_made = 0;
};

// They are added as 20, 30, 10, so neither the order of adding nor its reverse would pass.
TEST_P(DepthSortFixture, WithoutLinesCharactersFollowTheirDepth) {
    const auto middle = character(0, 20);
    const auto near = character(0, 30);
    const auto far = character(0, 10);
    engine.update(0.1);
    EXPECT_EQ(indices({far, middle, near}), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_P(DepthSortFixture, ACharacterBetweenTwoLinesIsDrawnBetweenThem) {
    const auto back = wall(0, 50);
    const auto front = wall(0, 150);
    const auto between = character(10, 100);
    const auto before = character(10, 20);
    const auto after = character(10, 200);
    engine.update(0.1);
    EXPECT_EQ(indices({before, back, between, front, after}), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

TEST_P(DepthSortFixture, BeyondItsEndsALineIsAsDeepAsItsEndPoints) {
    // Scene y 100 at x -50, 80 at x 50.
    const auto line = wall(0, 100, 20);
    // Both characters have depth 90. On the left the end point is at 100, so the character is
    // behind the line; on the right it is at 80, so the character is in front.
    const auto left = character(-500, 90);
    const auto right = character(500, 90);
    engine.update(0.1);
    EXPECT_EQ(indices({left, line, right}), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_P(DepthSortFixture, ALineWithoutPointsDoesNotFailTheSort) {
    auto entity = std::make_shared<Entity>("bare");
    auto display = std::make_shared<Display>();
    display->init(nullptr);
    auto line = std::make_shared<LineBreakDepth>();
    line->init({}, 0, 100, 1, 1);
    entity->add(std::make_shared<Position2d>(0, 100, 0)).add(display).add(line);
    engine.addEntity(entity);
    // The hero's 50 is less than the line's depth of 100, yet it is drawn later: with no points,
    // the line has nothing to hide it behind.
    const auto hero = character(0, 50);
    engine.update(0.1);
    EXPECT_EQ(indices({display, hero}), (std::vector<std::int32_t>{1, 2}));
}

TEST_P(DepthSortFixture, ADynamicLineFollowsTheDisplayWidthAndKeepsItsSceneHeightScale) {
    // Scene points (-50, 100) and (50, 90): the scene file gave the line a vertical scale of 0.5.
    const auto line = wall(0, 100, 20, 0.5);
    // The line ends at x 50, so at x 80 its end point counts: 90.5 is more than 90 and the hero is
    // in front.
    const auto hero = character(80, 90.5);
    engine.update(0.1);
    ASSERT_EQ(indices({line, hero}), (std::vector<std::int32_t>{1, 2}));
    // Had the height followed the display too, the line would pass y 46 at x 80 and the hero would
    // stay in front, so the swapped order also proves that the vertical scale was kept.
    line->setScales(2, 3);
    engine.update(0.1);
    // The line now reaches x 100 and passes y 91 at x 80: its width follows the display, not its height.
    EXPECT_DOUBLE_EQ(lastLine->getScaleX(), 2);
    EXPECT_DOUBLE_EQ(lastLine->getScaleY(), 0.5);
    EXPECT_EQ(indices({hero, line}), (std::vector<std::int32_t>{1, 2}));
}

TEST_P(DepthSortFixture, AMirroredLineHidesWhoStandsBehindIt) {
    // Scenery mirrored at x 500: local (0, 0) and (100, 50) become scene (500, 0) and (400, 50).
    auto entity = std::make_shared<Entity>("mirrored");
    auto display = std::make_shared<Display>();
    display->init(nullptr);
    // A dynamic line takes its horizontal scale from the display on update, so the display must be
    // mirrored as well as the line.
    display->setScales(-1, 1);
    auto line = std::make_shared<LineBreakDepth>();
    line->init({std::make_shared<Point>(0, 0), std::make_shared<Point>(100, 50)}, 500, 0, -1, 1);
    entity->add(std::make_shared<Position2d>(500, 0, 0)).add(display).add(line);
    engine.addEntity(entity);
    // Halfway along, at x 450, the line is at y 25, which lies between the two characters' depths.
    const auto behind = character(450, 10);
    const auto before = character(450, 40);
    engine.update(0.1);
    EXPECT_EQ(indices({behind, display, before}), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_P(DepthSortFixture, LinesAddedLaterAreOrderedAtOnce) {
    wall(0, 200);
    wall(0, 100);
    // No update has run yet: the node list itself must already be sorted, with the smaller depth
    // at the head.
    const auto* head = engine.getNodeList<nodes::LineBreakNode>().head();
    EXPECT_DOUBLE_EQ(head->depth->getDepth(), 100);
}

TEST_P(DepthSortFixture, ExtremeDepthsKeepTheirOrder) {
    // The depths are 2e12 apart, which does not fit in 32 bits, so a comparison that narrows the
    // difference to such an integer could not be relied on here.
    const auto nearest = character(0, 1e12);
    const auto farthest = character(0, -1e12);
    engine.update(0.1);
    EXPECT_EQ(indices({farthest, nearest}), (std::vector<std::int32_t>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Updates, DepthSortFixture, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "complex" : "simple"; });

// Outside the fixture because the rule is checked for the simple update alone. The depths differ
// by 0.5, so they count as equal and the display added first keeps index 1 although its depth is
// larger.
TEST(DepthSortSystem, DepthsUnderOneApartKeepThePreviousOrderInTheSimpleUpdate) {
    core::Engine engine;
    DepthSortSystem sorter;
    sorter.useComplexDepthSort = false;
    engine.addSystem(sorter, 60);
    std::vector<std::shared_ptr<Display>> displays;
    for (const double depth : {10.5, 10.0}) {
        auto entity = std::make_shared<Entity>("e" + std::to_string(displays.size()));
        auto display = std::make_shared<Display>();
        display->init(nullptr);
        entity->add(std::make_shared<Position2d>(0, depth, 0)).add(display).add(std::make_shared<IsoDepth>(depth));
        engine.addEntity(entity);
        displays.push_back(display);
    }
    engine.update(0.1);
    EXPECT_EQ(displays[0]->renderIndex, 1);
    EXPECT_EQ(displays[1]->renderIndex, 2);
}

} // namespace
} // namespace quorvent::iso::depth
