// The avatar, asked to talk to the guard from anywhere it can stand, walks up beside him, never onto him.
#include "game/Application.h"

#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/components/Position2d.h"
#include "support/GameFixtures.h"
#include "support/HeadlessPlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using quorvent::standard::components::Position2d;
using testsupport::game::ScopedApplication;

class TalkingPlaceTest : public testsupport::game::HeadlessPlay {};

// The figures are 40 x 80 above their feet (content/README.md): two overlap unless their feet are 40 apart across
// or 80 apart up and down.
TEST_F(TalkingPlaceTest, FromEverySpotTheAvatarStandsBesideTheGuard) {
    // Ground clicks, each walking the avatar to the graph's nearest point: the front row's right end (by the
    // guard's feet), its middle, the back row, and before the gate.
    const std::vector<std::pair<int, int>> spots{{720, 480}, {760, 430}, {400, 470}, {300, 300}, {520, 262}};
    for (const auto& [x, y] : spots) {
        SCOPED_TRACE(testing::Message() << "from " << x << ", " << y);
        ScopedApplication app(QUORVENT_CONTENT);
        const std::string click = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
        const auto result = play(app,
                                 "9900ms mark_wait text\n10100ms pointer_down 400 560\n10150ms pointer_up 400 560\n"
                                 "11000ms pointer_move" +
                                     click + "11010ms pointer_down" + click + "11060ms pointer_up" + click +
                                     "16000ms pointer_move 630 360\n16010ms pointer_down 630 360\n"
                                     "16060ms pointer_up 630 360\n16100ms mark_wait line:avatar\n",
                                 1500);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->scriptError, "");
        const auto guard = app->skerrowinEngine->engine->getEntity("guard");
        ASSERT_NE(guard, nullptr);
        ASSERT_NE(app->avatar, nullptr);
        const auto& avatarFeet = *app->avatar->get<Position2d>()->coords;
        const auto& guardFeet = *guard->get<Position2d>()->coords;
        EXPECT_TRUE(std::abs(avatarFeet.x - guardFeet.x) >= 40 || std::abs(avatarFeet.y - guardFeet.y) >= 80)
            << "the avatar at " << avatarFeet.x << ", " << avatarFeet.y << ", the guard at " << guardFeet.x << ", "
            << guardFeet.y;
    }
}

} // namespace
