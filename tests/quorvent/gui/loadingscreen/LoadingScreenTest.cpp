/*
 * Exercises the base loading screen: how it resolves its viewport, forwards progress to a
 * callback, and attaches or drops its content. The fixture sets up a stage before the screen,
 * since negative sides are replaced by the stage's. Content reaches the display list only through
 * init, and deleteContent ends that for good while progress still flows to the callback.
 */
#include "quorvent/gui/loadingscreen/LoadingScreen.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "support/RecordingLog.h"
#include "support/ScopedStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::gui::loadingscreen {
namespace {

using platform::display::Shape;
using platform::display::Sprite;

struct Call {
    double progress;
    std::optional<std::string> message;
    // Lets a whole vector of recorded calls be compared in one expectation.
    bool operator==(const Call&) const = default;
};

class LoadingScreenTest : public testing::Test {
protected:
    testsupport::ScopedStage stage{1024, 768};
    std::shared_ptr<Shape> content = std::make_shared<Shape>();
    std::vector<Call> calls;
    std::shared_ptr<LoadingScreen> screen =
        std::make_shared<LoadingScreen>(content, [this](double progress, std::optional<std::string_view> message) {
            // The message arrives as a view, so it is copied into a string that stays valid after
            // the callback returns; an absent message stays distinct from an empty one.
            calls.push_back({progress, message ? std::optional<std::string>(*message) : std::nullopt});
        });
};

TEST_F(LoadingScreenTest, NegativeSidesStandForTheStages) {
    const struct {
        double width;
        double height;
        double x;
        // Each side is resolved on its own, and any negative value counts, not just -1: {640,
        // -0.5} gives 640 x 768. Zero is a real size and is kept.
        double y;
    } cases[] = {{-1, -1, 1024, 768}, {0, 0, 0, 0}, {-1, 300, 1024, 300}, {640, -0.5, 640, 768}};
    for (const auto& c : cases) {
        screen->setViewport(c.width, c.height);
        EXPECT_EQ(screen->viewportX(), c.x) << c.width << " x " << c.height;
        EXPECT_EQ(screen->viewportY(), c.y) << c.width << " x " << c.height;
    }
    screen->setViewport(NAN, NAN);
    // NaN compares equal to nothing, itself included, so the check needs isnan. It is not negative
    // either, so it passes through without taking the stage's side.
    EXPECT_TRUE(std::isnan(screen->viewportX()));
    EXPECT_TRUE(std::isnan(screen->viewportY()));
}

TEST_F(LoadingScreenTest, WithoutAStageTheStagesSidesAreZero) {
    // Takes the stage away after the screen was built, which shows that setViewport looks for the
    // stage when it is called. Only the negative side is affected: -1 becomes 0 while 50 stays.
    stage.reset();
    testsupport::RecordingLog log;
    screen->setViewport(-1, 50);
    EXPECT_EQ(screen->viewportX(), 0.0);
    EXPECT_EQ(screen->viewportY(), 50.0);
    EXPECT_TRUE(log.contains("warning", "LoadingScreen has no stage to take its size from: it uses 0."));
}

TEST_F(LoadingScreenTest, ProgressGoesToTheFunction) {
    screen->update(0.25, "models");
    screen->update(1, std::nullopt);
    EXPECT_EQ(calls, (std::vector<Call>{{0.25, "models"}, {1, std::nullopt}}));
    // Both the content and the function may be null; update then simply has no one to tell.
    LoadingScreen silent(nullptr, nullptr);
    silent.update(0.5, "nobody listens");
}

TEST_F(LoadingScreenTest, InitPutsTheContentOnTheScreen) {
    EXPECT_EQ(screen->numChildren(), 0);
    screen->init(200, 100);
    EXPECT_EQ(screen->viewportX(), 200.0);
    EXPECT_EQ(screen->getChildAt(0), content);

    const auto empty = std::make_shared<LoadingScreen>(nullptr, nullptr);
    empty->init(-1, 10);
    EXPECT_EQ(empty->viewportX(), 1024.0);
    EXPECT_EQ(empty->numChildren(), 0);
}

TEST_F(LoadingScreenTest, ItJoinsAndLeavesItsContainerOnTop) {
    const auto layer = std::make_shared<Sprite>();
    layer->addChild(std::make_shared<Shape>());
    EXPECT_EQ(screen->getContainer(), nullptr);
    EXPECT_EQ(screen->removeFromContainer(), nullptr);
    screen->addToContainer(*layer);
    EXPECT_EQ(screen->getContainer(), layer.get());
    // The layer already holds one shape at index 0, so index 1 means the screen was added on top.
    EXPECT_EQ(layer->getChildIndex(screen.get()), 1);
    EXPECT_EQ(screen->removeFromContainer(), layer.get());
    EXPECT_EQ(layer->numChildren(), 1);
    EXPECT_EQ(screen->getContainer(), nullptr);
}

TEST_F(LoadingScreenTest, ShowingIsTheScreensVisibility) {
    EXPECT_TRUE(screen->isShown());
    screen->show(false);
    EXPECT_FALSE(screen->isShown());
    EXPECT_FALSE(screen->visible());
    screen->show(true);
    EXPECT_TRUE(screen->isShown());
}

TEST_F(LoadingScreenTest, DeletingTakesTheContentOffButUpdatesGoOn) {
    // Deleting before init must be harmless, and the init that follows must not bring the content
    // back.
    screen->deleteContent();
    screen->init(10, 10);
    screen->deleteContent();
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_EQ(content->parent(), nullptr);
    screen->init(10, 10);
    EXPECT_EQ(screen->numChildren(), 0);
    screen->update(0.5, std::nullopt);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(LoadingScreenOutsideASharedPointer, CannotJoinAContainer) {
    testsupport::RecordingLog log;
    // Lives on the stack on purpose: joining a container needs shared ownership of the screen, so
    // the call is refused with a warning and the layer stays empty.
    LoadingScreen screen(nullptr, nullptr);
    const auto layer = std::make_shared<Sprite>();
    screen.addToContainer(*layer);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(log.contains("warning", "LoadingScreen not held by a shared pointer cannot join a container."));
}

} // namespace
} // namespace quorvent::gui::loadingscreen
