#include "quorvent/standard/graph/freeRoaming/ObstacleGrid.h"

#include "quorvent/standard/graph/core/Waypoint.h"
#include "quorvent/standard/graph/freeRoaming/ObstacleManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace quorvent::standard::graph::freeRoaming {
namespace {

using core::Waypoint;
using WaypointPtr = ObstacleManager::WaypointPtr;

// Random quadrilaterals (some thin, some huge, a few disabled, one never boxed) and walks between
// random points and between their corners: the grid must answer as the manager does, walk for walk.
class ObstacleGridTest : public testing::Test {
protected:
    void addQuad(double x, double y, double width, double height, bool boxed = true) {
        auto obstacle = std::make_unique<Obstacle>();
        // A skewed quad, so that box and shape differ.
        const double corners[4][2] = {
            {x, y}, {x + width, y + height * 0.2}, {x + width * 0.8, y + height}, {x, y + height * 0.9}};
        for (const auto& corner : corners) {
            auto wp = std::make_shared<Waypoint>(corner[0], corner[1], 0, -1);
            points.push_back(wp);
            obstacle->addWaypoint(std::move(wp));
        }
        if (boxed) {
            obstacle->computeBoundingBox();
        }
        manager.addObstacle(std::move(obstacle));
    }

    // How many of the walks cross.
    int expectSameAnswers(int walks) {
        ObstacleGrid grid(manager);
        std::uniform_real_distribution<double> anywhere(-200, 1200);
        std::uniform_int_distribution<std::size_t> anyPoint(0, points.size() - 1);
        int crossed = 0;
        for (int walk = 0; walk < walks; ++walk) {
            // Corner to corner, corner to point, point to point, and straight along an axis.
            WaypointPtr a = walk % 3 == 2 ? point(anywhere(random), anywhere(random)) : points[anyPoint(random)];
            WaypointPtr b = walk % 3 == 0 ? points[anyPoint(random)] : point(anywhere(random), anywhere(random));
            if (walk % 7 == 0) {
                b = point(a->x, b->y);
            } else if (walk % 11 == 0) {
                b = point(b->x, a->y);
            }
            const bool expected = manager.crossObstacle(*a, *b);
            crossed += expected ? 1 : 0;
            if (grid.crossObstacle(*a, *b) != expected) {
                ADD_FAILURE() << "walk " << walk << " from " << a->x << "," << a->y << " to " << b->x << "," << b->y
                              << ": the manager says " << expected;
                break;
            }
        }
        return crossed;
    }

    WaypointPtr point(double x, double y) { return std::make_shared<Waypoint>(x, y, 0, -1); }

    ObstacleManager manager;
    std::vector<WaypointPtr> points;
    std::mt19937 random{11};
};

TEST_F(ObstacleGridTest, AnswersAsTheManagerOverRandomWalks) {
    std::uniform_real_distribution<double> place(0, 1000);
    std::uniform_real_distribution<double> size(2, 80);
    for (int i = 0; i < 150; ++i) {
        addQuad(place(random), place(random), size(random), i % 10 == 0 ? 0.5 : size(random));
    }
    addQuad(-50, -50, 1100, 30);
    addQuad(400, 400, 100, 100, false);
    for (std::size_t i = 0; i < manager.obstacles.size(); i += 9) {
        manager.obstacles[i]->enable = false;
    }
    const int walks = 20000;
    const int crossed = expectSameAnswers(walks);
    // Both answers are common.
    EXPECT_GT(crossed, walks / 10);
    EXPECT_LT(crossed, walks - walks / 10);
}

TEST_F(ObstacleGridTest, OneObstacleAndNone) {
    addQuad(10, 10, 50, 50);
    expectSameAnswers(2000);
    manager.obstacles.front()->enable = false;
    ObstacleGrid none(manager);
    EXPECT_FALSE(none.crossObstacle(*point(0, 0), *point(100, 100)));
}

TEST_F(ObstacleGridTest, SidesTooLongToMeasureStillAnswerAsTheManager) {
    // Their distance overflows to infinity, so no cell size can be worked out.
    addQuad(-1e308, 0, 1e307, 50);
    addQuad(1e308, 0, -1e307, 50);
    addQuad(10, 10, 50, 50);
    expectSameAnswers(2000);
    ObstacleGrid grid(manager);
    EXPECT_EQ(grid.crossObstacle(*point(0, 30), *point(100, 30)),
              manager.crossObstacle(*point(0, 30), *point(100, 30)));
}

} // namespace
} // namespace quorvent::standard::graph::freeRoaming
