/*
 * Builds the game engine on an 800 by 600 stage under a virtual clock and checks what it puts
 * together: the layers and their order, the camera, the loading screen and the frame updates. Only
 * the layer test enters the init state; the others use the engine as its constructor leaves it.
 */
#include "game/GameEngine.h"

#include "platform/MainLoop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "quorvent/core/fsm/engine/EngineStateMachine.h"
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/tools/container/Pool.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class GameEngineTest : public testing::Test {
protected:
    // This body runs before the members are destroyed, so the pool is cleared while the game,
    // stage and clock still exist.
    ~GameEngineTest() override { quorvent::tools::container::Pool::clear(); }

    // Members are built in this order and destroyed in reverse, so the clock and stage are in
    // place before the game and outlast it.
    testsupport::ScopedVirtualClock clock;
    testsupport::ScopedStage stage{800, 600};
    GameEngine game;
};

// The mask layer, over everything, covers the stage around the widest design area.
TEST_F(GameEngineTest, InitShowsTheLayersOfTheAssemblyAndTheMaskOnTopOfTheStage) {
    game.enterInit();
    std::vector<std::string> names;
    for (const auto& layer : game.esm().layerSystem->getall()) {
        names.push_back(layer->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"sceneLayer", "uiLayer", "popuplayer", "loadingLayer", "debugLayer",
                                               "mask-layer"}));
    // The last child is drawn on top. With no children the index below would be -1, hence the
    // assertion first.
    ASSERT_GT(stage->numChildren(), 0);
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), game.esm().layerSystem->getRoot());
    EXPECT_EQ(game.states().currentState()->name(), "init");
}

TEST_F(GameEngineTest, TheCameraAndTheLoadingScreenAreTheGames) {
    EXPECT_DOUBLE_EQ(game.esm().cam->getSize().x, 800);
    EXPECT_DOUBLE_EQ(game.esm().cam->getSize().y, 600);
    const auto screen = std::dynamic_pointer_cast<quorvent::gui::loadingscreen::TextLoadingScreen>(
        game.esm().progressSystem->getLoadingScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen, game.esm().loadingScreen);
}

TEST_F(GameEngineTest, TheEngineRunsOnEveryFrame) {
    int updates = 0;
    game.engine().updateComplete.add([&] { ++updates; });
    for (int frame = 0; frame < 3; ++frame) {
        // Virtual time moves only when told to, so each pass advances it by 16 before running one
        // frame, and three passes must give three updates.
        clock->advance(16);
        platform::MainLoop::instance().runFrame();
    }
    EXPECT_EQ(updates, 3);
}

} // namespace
