// The sample world of content/, made by its generator into the build tree and loaded from there as the
// game loads it: level files and model archives by their paths in the application folder, entities from
// the entity creator, frames drawn by the renderer.
#include "platform/display/BitmapData.h"
#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/graph/core/GraphManager.h"
#include "quorvent/standard/interaction/components/Interactive.h"
#include "quorvent/tools/math/Point.h"
#include "support/ColourSpot.h"
#include "support/RecordingLog.h"
#include "support/SampleWorld.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::scene {
namespace {

using standard::components::Position2d;
using tools::math::Point;

// The colours the generator draws with (content/make_content.py).
constexpr std::uint32_t avatarBody = 0xE03030;
constexpr std::uint32_t avatarHat = 0x30B040;
constexpr std::uint32_t guardBody = 0x3050D0;
constexpr std::uint32_t keyGold = 0xF0C020;
constexpr std::uint32_t wall = 0x8A5A30;
constexpr std::uint32_t gateTile = 0x808890;
constexpr std::uint32_t cellarTile = 0x403050;
constexpr std::uint32_t avatarLegs = 0x902020;
constexpr std::uint32_t skin = 0xF0D0B0;
constexpr std::uint32_t crateFace = 0xC8924A;
constexpr std::uint32_t gateIron = 0x3A3A44;
constexpr std::uint32_t stairsStone = 0x9A9080;
constexpr std::uint32_t lampGlass = 0xF8D070;
// The lid's rim of a barrel: about 200 pixels each.
constexpr std::uint32_t barrelRim = 0xA2806A;

using testsupport::ColourSpot;
using testsupport::spotOf;

class SampleWorldTest : public testing::Test {
protected:
    const Point& avatarAt() const { return *world.avatar->get<Position2d>()->coords; }

    testsupport::TempHome home;
    testsupport::RecordingLog log;
    testsupport::SampleWorld world{QUORVENT_CONTENT};
};

TEST_F(SampleWorldTest, TheGateLoadsWholeAndItsFirstFrameShowsEveryone) {
    ASSERT_TRUE(world.enter("SecurityGate")) << log.problems();
    for (const char* name : {"ground", "gate", "gateOpen", "guard", "key", "start_pos"}) {
        EXPECT_NE(world.engine.getEntity(name), nullptr) << name;
    }
    // The open gate waits, hidden, for the key.
    EXPECT_FALSE(world.engine.getEntity("gateOpen")->get<standard::components::Display>()->visible);
    EXPECT_TRUE(world.engine.getEntity("guard")->get<standard::interaction::components::Interactive>()->enable);
    const auto graph = world.scenes.currentScene()->graphs->getGraph("graph");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->getWaypoints().size(), 7u);
    EXPECT_EQ(world.avatar->get<motion::components::Path>()->graph.lock(), graph);
    EXPECT_TRUE(avatarAt().equals(Point(150, 450)));

    const auto picture = world.drawFrame();
    // The avatar stands on its feet at its place, its hat on its head; the guard and the key at theirs.
    const ColourSpot body = spotOf(*picture, avatarBody);
    const ColourSpot hat = spotOf(*picture, avatarHat);
    EXPECT_GT(body.count, 300);
    EXPECT_GT(hat.count, 50);
    EXPECT_NEAR(body.centreX(), 150, 4);
    EXPECT_LE(body.bottom, 450);
    EXPECT_GT(body.top, hat.top);
    const ColourSpot guard = spotOf(*picture, guardBody);
    EXPECT_GT(guard.count, 300);
    EXPECT_NEAR(guard.centreX(), 630, 4);
    EXPECT_GT(spotOf(*picture, keyGold).count, 50);
    EXPECT_GT(spotOf(*picture, wall).count, 5000);
    // The iron gate in the wall, the stairs behind it.
    const ColourSpot gate = spotOf(*picture, gateIron);
    EXPECT_GT(gate.count, 300);
    EXPECT_NEAR(gate.centreX(), 536, 10);
    EXPECT_GT(spotOf(*picture, gateTile).count, 100000);
    // Opened, the gate's leaf stands out from the wall at the right of the opening, which it left clear.
    world.engine.getEntity("gate")->get<standard::components::Display>()->visible = false;
    world.engine.getEntity("gateOpen")->get<standard::components::Display>()->visible = true;
    const ColourSpot leaf = spotOf(*world.drawFrame(), gateIron);
    EXPECT_GT(leaf.count, 300);
    EXPECT_GE(leaf.left, gate.right);
    EXPECT_EQ(log.problems(), "");
}

// The key takes the pointer over a faint gleam around it: a zone of at least 24 x 24 pixels about its middle,
// so that a click beside its small drawing still takes it.
TEST_F(SampleWorldTest, TheKeyTakesThePointerAroundItsDrawing) {
    ASSERT_TRUE(world.enter("SecurityGate")) << log.problems();
    const auto& image = world.engine.getEntity("key")->get<standard::components::Display>()->getImage();
    ASSERT_TRUE(image != nullptr && image->datas != nullptr);
    const int middleX = image->datas->getWidth() / 2;
    const int middleY = image->datas->getHeight() / 2;
    int missed = 0;
    for (int y = middleY - 12; y < middleY + 12; ++y) {
        for (int x = middleX - 12; x < middleX + 12; ++x) {
            missed += image->datas->mouseHitTest(x, y, true) ? 0 : 1;
        }
    }
    EXPECT_EQ(missed, 0);
}

TEST_F(SampleWorldTest, TheAvatarWalksTheGraphToWhereItWasSent) {
    ASSERT_TRUE(world.enter("SecurityGate")) << log.problems();
    auto& path = *world.avatar->get<motion::components::Path>();
    const auto& animated = *world.avatar->get<animation::components::Animated>();
    // Node 5 of the graph, two segments away.
    ASSERT_TRUE(path.setNewTarget(400, 300, false));
    std::vector<std::string> animations;
    auto arrived = std::make_shared<bool>(false);
    path.finished.addOnce([arrived] { *arrived = true; });
    ASSERT_TRUE(world.frameUntil([&] {
        if (!*arrived && (animations.empty() || animations.back() != animated.animation->getAnimName())) {
            animations.push_back(animated.animation->getAnimName());
        }
        return *arrived;
    })) << log.problems();
    EXPECT_NEAR(avatarAt().x, 400, 0.01);
    EXPECT_NEAR(avatarAt().y, 300, 0.01);
    // It sets off standing and walks to the end without a stop.
    EXPECT_EQ(animations.back(), "Walk");
    EXPECT_EQ(std::ranges::count(animations, "Walk"), 1);
    EXPECT_EQ(animated.animation->getAnimName(), "Stand");

    const ColourSpot body = spotOf(*world.drawFrame(), avatarBody);
    EXPECT_NEAR(body.centreX(), 400, 4);
    EXPECT_LE(body.bottom, 300);
    EXPECT_EQ(log.problems(), "");
}

// The crates stand between the graph's back row (screen y 300) and its front row (450): walking the back
// row the avatar's legs go behind them, walking the front row it is drawn over them.
TEST_F(SampleWorldTest, TheCratesHideTheAvatarBehindThemAndNotInFront) {
    ASSERT_TRUE(world.enter("SecurityGate")) << log.problems();
    auto& path = *world.avatar->get<motion::components::Path>();
    const auto walkTo = [&](double x, double y) {
        auto arrived = std::make_shared<bool>(false);
        path.finished.addOnce([arrived] { *arrived = true; });
        return path.setNewTarget(x, y, false) && world.frameUntil([&] { return *arrived; });
    };
    ASSERT_TRUE(walkTo(275, 300)) << log.problems();
    const auto back = world.drawFrame();
    ASSERT_TRUE(walkTo(275, 450)) << log.problems();
    const auto front = world.drawFrame();
    // Behind: the crates' top (from y 264 there) hides the legs; the shoulders and the head show above it.
    EXPECT_GT(spotOf(*back, avatarBody).count, 100);
    EXPECT_EQ(spotOf(*back, avatarLegs).count, 0);
    // In front: the legs show, and the head is drawn over the crates' front corner (they reach down to y 390).
    EXPECT_GT(spotOf(*front, avatarLegs).count, 100);
    int faceOverCrates = 0;
    for (int y = 370; y < 390; ++y) {
        for (int x = 255; x < 295; ++x) {
            faceOverCrates += front->getPixel32(x, y) == (0xFF000000u | skin) ? 1 : 0;
        }
    }
    EXPECT_GT(faceOverCrates, 10);
    EXPECT_GT(spotOf(*front, crateFace).count, 1000);
    EXPECT_EQ(log.problems(), "");
}

TEST_F(SampleWorldTest, TheCellarReplacesTheGate) {
    ASSERT_TRUE(world.enter("SecurityGate")) << log.problems();
    ASSERT_TRUE(world.goTo("Cellar")) << log.problems();
    EXPECT_EQ(world.engine.getEntity("guard"), nullptr);
    EXPECT_TRUE(avatarAt().equals(Point(200, 400)));
    const auto picture = world.drawFrame();
    EXPECT_GT(spotOf(*picture, cellarTile).count, 100000);
    EXPECT_EQ(spotOf(*picture, gateTile).count, 0);
    EXPECT_NEAR(spotOf(*picture, avatarBody).centreX(), 200, 4);
    // What the cellar's pages speak of: the stairs the avatar came down, the lamp, lit, and three barrels.
    EXPECT_GT(spotOf(*picture, stairsStone).count, 1500);
    EXPECT_GT(spotOf(*picture, lampGlass).count, 80);
    const int rims = spotOf(*picture, barrelRim).count;
    EXPECT_GT(rims, 500);
    EXPECT_LT(rims, 700);
    EXPECT_EQ(log.problems(), "");
}

} // namespace
} // namespace quorvent::iso::scene
