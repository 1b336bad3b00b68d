#include "game/util/Hack.h"

#include "game/Application.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/components/RefPoint.h"
#include "quorvent/tools/math/Point.h"
#include "support/GameFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using quorvent::core::entity::Entity;
using quorvent::standard::components::Position2d;
using quorvent::standard::components::RefPoint;
using util::Hack;

TEST(HackTest, EachSceneHasItsZoomAndAvatarScaleByExactName) {
    struct Case {
        std::string scene;
        double sceneScale;
        double avatarScale;
    };
    const std::vector<Case> cases{
        {"Entrance", 1, 0.45},       {"Hideout", 0, 1.2}, {"JanitorRoom", 0.6, 2}, {"MeetingRoom", 0.6, 1.2},
        {"MeetingRoomDemo", 0, 1.2}, {"RoomOff", 1, 0.7}, {"RoomOn", 1, 0.7},      {"SecurityGate", 0.6, 1},
        {"SecurityGateV2", 0.6, 1},  {"entrance", 0, 1},  {"Cellar", 0, 1},        {"", 0, 1},
        {"SecurityGate ", 0, 1},
    };
    for (const Case& scene : cases) {
        EXPECT_EQ(Hack::getSceneScale(scene.scene), scene.sceneScale) << scene.scene;
        EXPECT_EQ(Hack::getAvatarScaleByScene(scene.scene), scene.avatarScale) << scene.scene;
    }
}

TEST(HackTest, EveryAddressIsLoadedAsGiven) {
    for (const std::string url : {"", "http://example.test/a?b=c", "https://example.test/", "not an address"}) {
        EXPECT_EQ(Hack::adaptUrlToAvoidMixedContent(url), url);
    }
}

TEST(HackTest, WithoutAnApplicationTheStartIsTheOrigin) {
    ASSERT_EQ(Application::global, nullptr);
    const auto start = Hack::getStartPositionByScene("SecurityGate");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->x, 0);
    EXPECT_EQ(start->y, 0);
}

class HackStartTest : public testing::Test {
protected:
    std::shared_ptr<Entity> addPoint(const std::string& name, double x, double y) {
        auto entity = std::make_shared<Entity>(name);
        entity->add(std::make_shared<RefPoint>()).add(std::make_shared<Position2d>(x, y, 0));
        app->skerrowinEngine->engine->addEntity(entity);
        return entity;
    }

    testsupport::game::ScopedApplication app;
};

TEST_F(HackStartTest, TheFirstStartPointOfTheEngineIsTheStartWhateverTheScene) {
    addPoint("start", 1, 2);
    const auto first = addPoint("start_pos", 30, 40);
    addPoint("start_pos", 50, 60);
    for (const std::string scene : {"SecurityGate", "Elsewhere"}) {
        const auto start = Hack::getStartPositionByScene(scene);
        EXPECT_EQ(start->x, 30) << scene;
        EXPECT_EQ(start->y, 40) << scene;
    }
    // The point itself: moving it moves the reference point.
    Hack::getStartPositionByScene("SecurityGate")->x = 35;
    EXPECT_EQ(first->get<Position2d>()->coords->x, 35);
}

TEST_F(HackStartTest, ASceneWithoutStartPointStartsAtTheOriginWithAFreshPoint) {
    const auto other = addPoint("Start_pos", 30, 40);
    const auto start = Hack::getStartPositionByScene("SecurityGate");
    EXPECT_EQ(start->x, 0);
    EXPECT_EQ(start->y, 0);
    start->x = 5;
    EXPECT_EQ(Hack::getStartPositionByScene("SecurityGate")->x, 0);
    EXPECT_EQ(other->get<Position2d>()->coords->x, 30);
}

} // namespace
