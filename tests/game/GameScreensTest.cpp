/*
 * Checks the display tree GameScreens has straight after it is built, then that the engine it
 * holds is driven by the main loop. Each test gets a new fixture, with its own GameScreens. The
 * first two tests read the tree without running a frame, while the last one moves the virtual
 * clock and runs frames by hand.
 */
#include "game/GameScreens.h"

#include "platform/MainLoop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::display::DisplayObjectContainer;
using quorvent::gui::loadingscreen::TextLoadingScreen;
using quorvent::standard::layer::DefaultLayer;

class GameScreensTest : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the clock and the stage are in
    // place before screens is built and remain while it is torn down.
    testsupport::ScopedVirtualClock clock;
    testsupport::ScopedStage stage{800, 600};
    GameScreens screens;
};

TEST_F(GameScreensTest, TheDefaultLayersAreOnTopOfTheStage) {
    std::vector<std::string> names;
    for (const auto& layer : screens.layers().getall()) {
        names.push_back(layer->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"sceneLayer", "uiLayer", "loadingLayer", "debugLayer"}));
    ASSERT_GT(stage->numChildren(), 0);
    // The last child is the frontmost one; the assertion above keeps the index from being -1 on an
    // empty stage.
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), screens.layers().getRoot());
}

TEST_F(GameScreensTest, TheLoadingScreenShowsNothingLoadedOverTheStageOnTheLoadingLayer) {
    const auto loading = screens.layers().get(DefaultLayer::loadingLayer);
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->layer->numChildren(), 1);
    const auto screen = std::dynamic_pointer_cast<TextLoadingScreen>(loading->layer->getChildAt(0));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isShown());

    // The content: the background, then the text.
    const auto content = std::dynamic_pointer_cast<DisplayObjectContainer>(screen->getChildAt(0));
    ASSERT_NE(content, nullptr);
    EXPECT_DOUBLE_EQ(content->width(), 800.0);
    EXPECT_DOUBLE_EQ(content->height(), 600.0);
    const auto text = std::dynamic_pointer_cast<platform::text::TextField>(content->getChildAt(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Loading : 0%\nPlease wait...");

    for (const auto other : {DefaultLayer::sceneLayer, DefaultLayer::uiLayer, DefaultLayer::debugLayer}) {
        EXPECT_EQ(screens.layers().get(other)->layer->numChildren(), 0) << other;
    }
}

TEST_F(GameScreensTest, TheEngineRunsOnEveryFrame) {
    int updates = 0;
    screens.engine().updateComplete.add([&] { ++updates; });
    for (int frame = 0; frame < 3; ++frame) {
        // Time moves only by hand here: three frames of 16 ms add 48 ms to the clock, and each
        // must bring exactly one update.
        clock->advance(16);
        platform::MainLoop::instance().runFrame();
    }
    EXPECT_EQ(updates, 3);
}

} // namespace
