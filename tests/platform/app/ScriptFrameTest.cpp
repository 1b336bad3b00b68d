#include "platform/app/ScriptFrame.h"

#include "platform/MainLoop.h"
#include "platform/app/ScriptedInput.h"
#include "platform/app/StageRunner.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/StageScaleMode.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/media/StageWebView.h"
#include "support/FakeWebViews.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::app::InputEvent;
using platform::app::ScriptFrame;

// The design's 800 x 600, centred at the largest scale the stage holds: its own size at 4:3, bands beside or
// above and below it at other shapes.
TEST(ScriptFrameTest, APositionOfTheDesignLandsWhereTheStageShowsTheDesign) {
    const struct {
        int width;
        int height;
        double x;
        double y;
    } cases[] = {
        {800, 600, 400, 560},
        {1600, 1200, 800, 1120},
        {1920, 1080, 240 + 400 * 1.8, 560 * 1.8},
        {1000, 1000, 500, 125 + 560 * 1.25},
        {200, 150, 100, 140},
    };
    const ScriptFrame frame(800, 600);
    for (const auto& entry : cases) {
        for (const auto kind : {InputEvent::Kind::pointerDown, InputEvent::Kind::pointerMove,
                                InputEvent::Kind::pointerUp, InputEvent::Kind::pointerMenu}) {
            InputEvent event{kind};
            event.x = 400;
            event.y = 560;
            const InputEvent onStage = frame.onStage(event, entry.width, entry.height);
            EXPECT_DOUBLE_EQ(onStage.x, entry.x) << entry.width << " x " << entry.height;
            EXPECT_DOUBLE_EQ(onStage.y, entry.y) << entry.width << " x " << entry.height;
        }
    }
    InputEvent resize{InputEvent::Kind::resize};
    resize.width = 1920;
    resize.height = 1080;
    const InputEvent kept = frame.onStage(resize, 1920, 1080);
    EXPECT_EQ(kept.width, 1920);
    EXPECT_EQ(kept.height, 1080);
    EXPECT_EQ(kept.x, 0);
}

// In a run, the script's own positions are taken in its frame on the stage as it is when they come, after a resize
// the script made; the clicks of its page presses are on the stage already and reach the page's element.
TEST(ScriptFrameTest, TheRunnerMovesTheScriptsPositionsNotItsPagePressesClicks) {
    testsupport::ScopedVirtualClock clock;
    testsupport::TempHome home;
    testsupport::FakeWebViews webViews;
    platform::MainLoop loop;
    auto stage = std::make_shared<platform::display::Stage>(loop);
    stage->setSize(800, 600);
    stage->setScaleMode(platform::display::StageScaleMode::NO_SCALE);
    // The design's (100, 100) to (150, 150) on a stage of 1600 x 900: scale 1.5, a band of 200 to the left.
    auto button = std::make_shared<platform::display::Sprite>();
    button->graphics().beginFill(0xff0000);
    button->graphics().drawRect(200 + 100 * 1.5, 100 * 1.5, 50 * 1.5, 50 * 1.5);
    stage->addChild(button);
    std::vector<std::string> heard;
    button->addEventListener(platform::events::MouseEvent::MOUSE_DOWN,
                             [&](platform::events::Event&) { heard.push_back("button down"); });
    platform::app::StageRunner runner(*stage, loop);
    runner.setPictureFolder(home.home());
    runner.setScriptFrame({800, 600});
    std::vector<std::string> errors;
    runner.setScript(
        platform::app::ScriptedInput::parse("1f resize 1600 900\n2f pointer_down 120 120\n3f pointer_up 120 120\n"
                                            "4f page_press continue\n",
                                            "test", errors));
    ASSERT_TRUE(errors.empty());
    platform::media::StageWebView view(loop);
    view.setStage(stage.get());
    view.setViewPort(platform::geom::Rectangle(20, 10, 160, 100));
    view.loadURL("https://pages.test/page.html");
    auto& page = webViews.page();
    page.png = {0x89, 'P', 'N', 'G'};
    page.elementsAt["continue"] = platform::geom::Point(30, 40);
    page.complete();
    page.drawn = platform::display::BitmapData::create(160, 100, false, 0xFFAA0000u);
    runner.run(12);
    EXPECT_EQ(heard, std::vector<std::string>{"button down"});
    ASSERT_EQ(page.pointers.size(), 3u);
    for (const auto& pointer : page.pointers) {
        EXPECT_EQ(pointer.x, 30);
        EXPECT_EQ(pointer.y, 40);
    }
}

} // namespace
