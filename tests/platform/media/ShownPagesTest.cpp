#include "platform/media/ShownPages.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/media/StageWebView.h"
#include "support/FakeWebViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace platform::media {
namespace {

using Views = std::vector<StageWebView*>;

// Views over the fake pages on stages of their own loop; a view shows once its page has drawn.
class ShownPagesTest : public ::testing::Test {
protected:
    std::unique_ptr<StageWebView> shownView(display::Stage& stage, bool loaded = true) {
        auto view = std::make_unique<StageWebView>(loop);
        view->setStage(&stage);
        view->setViewPort(geom::Rectangle(0, 0, 100, 100));
        webViews.page().drawn = display::BitmapData::create(4, 4, false);
        if (loaded) {
            webViews.page().complete();
            loop.runFrame();
        }
        return view;
    }

    MainLoop loop;
    testsupport::FakeWebViews webViews;
    std::unique_ptr<display::Stage> stage = std::make_unique<display::Stage>(loop);
    display::Stage other{loop};
};

// Each stage holds the views it shows, the newest made on top however late it came onto the stage: a view on
// another stage, hidden or gone is none of its pages.
TEST_F(ShownPagesTest, AStageListsOnlyTheViewsItShowsNewestLast) {
    auto older = shownView(other);
    auto newer = shownView(*stage);
    auto elsewhere = shownView(other);
    older->setStage(stage.get());
    EXPECT_EQ(ShownPages(*stage).all(), (Views{older.get(), newer.get()}));
    EXPECT_EQ(ShownPages(*stage).front(), newer.get());
    EXPECT_EQ(ShownPages(other).all(), (Views{elsewhere.get()}));

    newer->setViewPort({});
    EXPECT_EQ(ShownPages(*stage).all(), (Views{older.get()}));
    newer->setViewPort(geom::Rectangle(0, 0, 10, 10));
    newer->dispose();
    EXPECT_EQ(ShownPages(*stage).front(), older.get());
    older.reset();
    EXPECT_TRUE(stage->overlays().empty());
}

// The page a player has in front of him has loaded; a stage that goes before its views leaves them on none.
TEST_F(ShownPagesTest, TheFrontPageIsTheNewestLoadedAndAStageMayGoFirst) {
    auto loaded = shownView(*stage);
    auto loading = shownView(*stage, false);
    EXPECT_EQ(ShownPages(*stage).all(), (Views{loaded.get(), loading.get()}));
    EXPECT_EQ(ShownPages(*stage).front(), loaded.get());
    stage.reset();
    EXPECT_EQ(loaded->stage(), nullptr);
    loaded->setStage(&other);
    EXPECT_EQ(ShownPages(other).front(), loaded.get());
    loading->dispose();
}

} // namespace
} // namespace platform::media
