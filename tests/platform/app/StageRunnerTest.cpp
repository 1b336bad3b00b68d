#include "platform/app/StageRunner.h"

#include "platform/MainLoop.h"
#include "platform/Random.h"
#include "platform/app/ScriptMarks.h"
#include "platform/app/ScriptedInput.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/display/RenderContext.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/StageScaleMode.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/media/StageWebView.h"
#include "support/FakeWebViews.h"
#include "support/RecordingDiagnostics.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using platform::app::ScriptedInput;
using platform::app::StageRunner;
using platform::display::BitmapData;
using platform::display::Stage;
using platform::display::StageScaleMode;
using platform::events::Event;
using platform::events::EventListener;
using platform::events::KeyboardEvent;
using platform::events::MouseEvent;

namespace {

std::shared_ptr<BitmapData> readPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    std::string error;
    return platform::display::PngCodec::decode(bytes, error);
}

// A headless run of a 320 x 200 stage with a virtual clock, a journal of what the stage hears and a
// frame counter.
class StageRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        stage->setSize(320, 200);
        stage->setColor(0x336699);
        stage->addEventListener(Event::ENTER_FRAME, EventListener([this](Event&) { ++frames; }));
        for (const auto type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP}) {
            stage->addEventListener(type, EventListener([this](Event& event) {
                                        const auto& key = static_cast<KeyboardEvent&>(event);
                                        journal.push_back(event.type() + " " + std::to_string(key.keyCode) +
                                                          " before frame " + std::to_string(frames));
                                    }));
        }
        for (const auto type : {Event::ACTIVATE, Event::DEACTIVATE, Event::RESIZE}) {
            stage->addEventListener(type, EventListener([this](Event& event) {
                                        journal.push_back(event.type() + " before frame " + std::to_string(frames));
                                    }));
        }
    }

    void script(const std::string& text) {
        std::vector<std::string> errors;
        runner.setScript(ScriptedInput::parse(text, "test", errors));
        ASSERT_TRUE(errors.empty());
    }

    testsupport::ScopedVirtualClock clock;
    testsupport::TempHome home;
    platform::MainLoop loop;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop);
    StageRunner runner{*stage, loop};
    int frames = 0;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

} // namespace

TEST_F(StageRunnerTest, RunsTheFramesPacedByTheClockAndWritesTheStagesPicture) {
    auto square = std::make_shared<platform::display::Shape>();
    square->graphics().beginFill(0xFF0000);
    square->graphics().drawRect(10, 20, 30, 40);
    stage->addChild(square);
    const std::string path = (home.home() / "shot.png").string();

    const auto result = runner.run(30, path);
    EXPECT_EQ(result.frames, 30);
    EXPECT_EQ(frames, 30);
    EXPECT_FALSE(result.closed);
    EXPECT_TRUE(result.error.empty()) << result.error;
    // 29 waits of a sixtieth of a second.
    EXPECT_EQ(clock->getTimer(), 483);

    const auto picture = readPng(path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 320);
    EXPECT_EQ(picture->height(), 200);
    EXPECT_EQ(picture->getPixel32(0, 0), 0xFF336699u);
    EXPECT_EQ(picture->getPixel32(25, 40), 0xFFFF0000u);
}

// A shape that counts how often it is drawn.
class CountedShape : public platform::display::Shape {
public:
    mutable int draws = 0;

protected:
    void drawContent(const platform::display::RenderContext& context) const override {
        ++draws;
        Shape::drawContent(context);
    }
};

// A still stage is drawn once; a screenshot of it is that picture.
TEST_F(StageRunnerTest, AHeadlessRunDrawsTheFramesThatChangeAndTheScreenshotTakesTheLastPicture) {
    auto shape = std::make_shared<CountedShape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(0, 0, 10, 10);
    stage->addChild(shape);
    runner.run(4);
    EXPECT_EQ(shape->draws, 1);
    shape->setX(30);
    const auto path = home.home() / "shot.png";
    runner.run(2, path.string());
    EXPECT_EQ(shape->draws, 2);
    const auto picture = readPng(path.string());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixel32(35, 5), 0xFFFF0000u);
    EXPECT_NE(picture->getPixel32(5, 5), 0xFFFF0000u);
}

TEST_F(StageRunnerTest, ScriptedInputArrivesBeforeItsFrame) {
    stage->setScaleMode(StageScaleMode::NO_SCALE);
    script(
        "2f key_down D\n"
        "3f key_up D\n"
        "4f key_down 300\n"
        "50ms deactivate\n"
        "5f resize 640 480\n"
        "5f activate\n"
        "99f key_down A\n");
    const auto result = runner.run(6, (home.home() / "shot.png").string());
    EXPECT_EQ(journal, (Journal{"keyDown 68 before frame 2", "keyUp 68 before frame 3", "deactivate before frame 3",
                                "resize before frame 5", "activate before frame 5"}));
    EXPECT_EQ(result.undelivered, 1u);
    EXPECT_EQ(readPng((home.home() / "shot.png").string())->width(), 640);
}

TEST_F(StageRunnerTest, AScriptedPointerClicksWhatIsUnderIt) {
    auto button = std::make_shared<platform::display::Sprite>();
    button->graphics().beginFill(0xff0000);
    button->graphics().drawRect(100, 100, 50, 50);
    stage->addChild(button);
    for (const auto type : {MouseEvent::MOUSE_DOWN, MouseEvent::CLICK, MouseEvent::MOUSE_WHEEL}) {
        button->addEventListener(type, EventListener([this](Event& event) {
                                     journal.push_back(event.type() + " " +
                                                       std::to_string(static_cast<MouseEvent&>(event).delta) +
                                                       " before frame " + std::to_string(frames));
                                 }));
    }
    script("1f pointer_down 120 120\n2f pointer_up 130 130\n2f wheel -2\n3f pointer_down 10 10\n");
    runner.run(4);
    EXPECT_EQ(journal,
              (Journal{"mouseDown 0 before frame 1", "click 0 before frame 2", "mouseWheel -2 before frame 2"}));
}

TEST_F(StageRunnerTest, AResizeChangesTheStageOnlyWhenItDoesNotScale) {
    script("1f resize 640 480\n");
    runner.run(3);
    EXPECT_EQ(stage->stageWidth(), 320);
    EXPECT_TRUE(journal.empty());
}

// A seeded run draws the same numbers from the seed on, whatever was drawn before it.
TEST_F(StageRunnerTest, ARandomSeedMakesTheDrawsAfterItTheSameInEveryRun) {
    const auto drawsAfterSeed = [this](int drawnBefore) {
        for (int i = 0; i < drawnBefore; ++i) {
            platform::Random::current().next();
        }
        script("1f random_seed 7\n");
        runner.run(2);
        return std::vector<double>{platform::Random::current().next(), platform::Random::current().next()};
    };
    const auto first = drawsAfterSeed(0);
    const auto second = drawsAfterSeed(3);
    platform::Random::use(nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0], first[1]);
}

TEST_F(StageRunnerTest, StopEndsTheRunAfterTheFrameUnderWay) {
    stage->addEventListener(Event::ENTER_FRAME, EventListener([this](Event&) {
                                if (frames == 4) {
                                    runner.stop();
                                }
                            }));
    EXPECT_EQ(runner.run(std::nullopt).frames, 4);
    EXPECT_EQ(runner.run(2).frames, 2);
}

TEST_F(StageRunnerTest, AScreenshotThatCannotBeMadeIsReported) {
    EXPECT_EQ(runner.run(1, (home.home() / "no-folder" / "shot.png").string()).error,
              (home.home() / "no-folder" / "shot.png").string() + ": cannot be written");
    stage->setSize(0, 0);
    EXPECT_EQ(runner.run(1, (home.home() / "shot.png").string()).error, "the stage has no area to picture");
}

TEST_F(StageRunnerTest, TheScriptTakesPicturesOfTheStageAsShownInsideThePictureFolder) {
    runner.setPictureFolder(home.home());
    script("2f screenshot early.png\n4f screenshot missing/late.png\n5f screenshot late.png\n");
    auto square = std::make_shared<platform::display::Shape>();
    square->graphics().beginFill(0xFF0000);
    square->graphics().drawRect(0, 0, 10, 10);
    stage->addEventListener(Event::ENTER_FRAME, EventListener([&](Event&) {
                                if (frames == 3) {
                                    stage->addChild(square);
                                }
                            }));
    const auto result = runner.run(6);
    // The first picture that failed is reported; the others are written.
    EXPECT_EQ(result.error, "missing/late.png: " + (home.home() / "missing/late.png").string() + ": cannot be written");
    const auto early = readPng((home.home() / "early.png").string());
    const auto late = readPng((home.home() / "late.png").string());
    ASSERT_NE(early, nullptr);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(early->getPixel32(5, 5), 0xFF336699u);
    EXPECT_EQ(late->getPixel32(5, 5), 0xFFFF0000u);
}

TEST_F(StageRunnerTest, EachFrameIsReportedOnceItHasBeenDrawn) {
    std::vector<std::int64_t> shown;
    runner.setFrameShown([&](std::int64_t frame) {
        shown.push_back(frame);
        EXPECT_EQ(frame, frames);
    });
    runner.run(3);
    EXPECT_EQ(shown, (std::vector<std::int64_t>{1, 2, 3}));
}

// The game polls each key's state once a frame: a key that changes twice in one gap would be missed.
TEST_F(StageRunnerTest, AKeyThatChangesTwiceBeforeAFrameHasItsSecondChangeBeforeTheNext) {
    script(
        "1f key_down C\n"
        "1f key_up C\n"
        "1f key_down D\n"
        "1f key_down D\n"
        "1f resize 640 480\n"
        "3f key_up D\n"
        "3f key_down D\n"
        "3f key_up D\n");
    stage->setScaleMode(StageScaleMode::NO_SCALE);
    const auto result = runner.run(6);
    EXPECT_EQ(journal, (Journal{"keyDown 67 before frame 1", "keyUp 67 before frame 2", "keyDown 68 before frame 2",
                                "keyDown 68 before frame 2", "resize before frame 2", "keyUp 68 before frame 3",
                                "keyDown 68 before frame 4", "keyUp 68 before frame 5"}));
    EXPECT_EQ(result.undelivered, 0u);
}

TEST_F(StageRunnerTest, InputHeldBackAtTheEndOfARunCountsAsUndeliveredAndComesInTheNext) {
    script("1f key_down C\n1f key_up C\n");
    EXPECT_EQ(runner.run(2).undelivered, 1u);
    EXPECT_EQ(runner.run(1).undelivered, 0u);
    EXPECT_EQ(journal, (Journal{"keyDown 67 before frame 1", "keyUp 67 before frame 2"}));
}

TEST_F(StageRunnerTest, WithoutAFrameLimitAHeadlessRunEndsWhenItsScriptIsUsedUp) {
    script("2f key_down C\n4f key_up C\n4f key_down C\n");
    const auto result = runner.run(std::nullopt);
    // The last key waits for the frame after the one its script line names.
    EXPECT_EQ(result.frames, 6);
    EXPECT_EQ(result.undelivered, 0u);
    EXPECT_EQ(journal.back(), "keyDown 67 before frame 5");
}

// A page drawn: its picture, all of one colour.
std::shared_ptr<BitmapData> pagePicture(int width, int height, std::uint32_t colour) {
    return BitmapData::create(width, height, false, colour);
}

// The script waits for the page shown over the game, and with it everything after it; the page is pictured
// before its first press in a headless run, then its element is clicked where the stage shows it, as a
// player's pointer clicks.
TEST_F(StageRunnerTest, PageEventsWaitForTheirPageWhichIsPicturedThenClicked) {
    testsupport::FakeWebViews webViews;
    testsupport::RecordingDiagnostics diagnostics;
    runner.setPictureFolder(home.home());
    script(
        "1f page_wait\n"
        "2f deactivate\n"
        "3f page_press continue\n"
        "3f page_press other\n"
        "4f page_wait\n");
    std::vector<std::string> gameHeard;
    stage->addEventListener(MouseEvent::MOUSE_DOWN, EventListener([&](Event&) { gameHeard.push_back("down"); }));
    platform::media::StageWebView view(loop);
    view.setStage(stage.get());
    view.setViewPort(platform::geom::Rectangle(20, 10, 160, 100));
    view.loadURL("https://pages.test/cellar/a page.html?stage=1#top");
    auto& page = webViews.page();
    page.arrive("https://pages.test/cellar/a page.html?stage=1#top");
    page.png = {0x89, 'P', 'N', 'G'};
    page.elementsAt["continue"] = platform::geom::Point(30, 40);
    stage->addEventListener(Event::ENTER_FRAME, EventListener([&](Event&) {
                                if (frames == 3) {
                                    page.complete();
                                }
                                // Shown a frame after it loaded.
                                if (frames == 4) {
                                    page.drawn = pagePicture(160, 100, 0xFFAA0000u);
                                }
                            }));
    const auto result = runner.run(12);
    // There from the gap after it drew: four frames after the wait began.
    EXPECT_EQ(journal, (Journal{"deactivate before frame 5"}));
    EXPECT_EQ(page.located, (std::vector<std::string>{"continue", "other"}));
    EXPECT_EQ(page.captures, 1);
    std::ifstream picture(home.home() / "page-1-a-page.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(picture), {}), "\x89PNG");
    EXPECT_EQ(diagnostics.count("warning", "scripted input: no press in the page shown: no element"), 1u);
    // The click, in the page's own pixels; nothing of it reached the game.
    std::vector<std::string> clicked;
    for (const auto& pointer : page.pointers) {
        clicked.push_back(std::to_string(static_cast<int>(pointer.type)) + " " +
                          std::to_string(static_cast<int>(pointer.x)) + "," +
                          std::to_string(static_cast<int>(pointer.y)));
    }
    EXPECT_EQ(clicked, (std::vector<std::string>{"0 30,40", "1 30,40", "2 30,40"}));
    EXPECT_TRUE(gameHeard.empty());
    // No page loaded since the last one pressed.
    EXPECT_EQ(result.undelivered, 1u);
    EXPECT_EQ(result.error, "");
}

// A press that closes its page takes a moment of the browser's: what the game does after the page is acted on
// only once the page is gone.
TEST_F(StageRunnerTest, AfterPageClosedTheScriptGoesOnOnceThePagePressedIsGone) {
    testsupport::FakeWebViews webViews;
    runner.setPictureFolder(home.home());
    script(
        "1f page_press continue\n"
        "1f page_closed\n"
        "2f deactivate\n");
    std::optional<platform::media::StageWebView> view(std::in_place, loop);
    view->setStage(stage.get());
    view->setViewPort(platform::geom::Rectangle(20, 10, 160, 100));
    view->loadURL("https://pages.test/poi.html");
    auto& page = webViews.page();
    page.arrive("https://pages.test/poi.html");
    page.complete();
    page.drawn = pagePicture(160, 100, 0xFFAA0000u);
    page.png = {0x89, 'P', 'N', 'G'};
    page.elementsAt["continue"] = platform::geom::Point(30, 40);
    // The page goes with its view: what it heard is kept first.
    std::size_t clicks = 0;
    stage->addEventListener(Event::ENTER_FRAME, EventListener([&](Event&) {
                                if (frames == 6) {
                                    clicks = page.pointers.size();
                                    view.reset();
                                }
                            }));
    const auto result = runner.run(10);
    EXPECT_EQ(clicks, 3u);
    EXPECT_EQ(journal, (Journal{"deactivate before frame 7"}));
    EXPECT_EQ(result.undelivered, 0u);
    EXPECT_EQ(result.error, "");
}

// A busy browser pictures the page slowly: the presses after the first wait for it, or a button enabled by the
// first press would be pressed before it.
TEST_F(StageRunnerTest, PressesAfterASlowPictureKeepTheirOrder) {
    testsupport::FakeWebViews webViews;
    runner.setPictureFolder(home.home());
    script(
        "1f page_press barrels-3\n"
        "2f page_press continue\n");
    platform::media::StageWebView view(loop);
    view.setStage(stage.get());
    view.setViewPort(platform::geom::Rectangle(0, 0, 320, 200));
    view.loadURL("https://pages.test/minigame.html");
    auto& page = webViews.page();
    page.arrive("https://pages.test/minigame.html");
    page.png = {0x89, 'P', 'N', 'G'};
    page.drawn = pagePicture(320, 200, 0xFFFFFFFFu);
    page.elementsAt = {{"barrels-3", {10, 10}}, {"continue", {20, 20}}};
    page.holdCapture = true;
    page.complete();
    stage->addEventListener(Event::ENTER_FRAME, EventListener([&](Event&) {
                                if (frames == 6 && page.heldCapture) {
                                    std::exchange(page.heldCapture, {})(page.png, "");
                                }
                            }));
    const auto result = runner.run(10);
    EXPECT_EQ(page.located, (std::vector<std::string>{"barrels-3", "continue"}));
    ASSERT_EQ(page.pointers.size(), 6u);
    EXPECT_EQ(page.pointers[1].x, 10);
    EXPECT_EQ(page.pointers[4].x, 20);
    EXPECT_EQ(result.undelivered, 0u);
}

// A mark's wait holds the script until the program raises the mark once more than the earlier waits for it
// took: marks raised before their wait let it pass at once, and one raising lets one wait pass.
TEST_F(StageRunnerTest, MarkWaitsHoldTheScriptUntilTheProgramRaisesTheirMark) {
    script(
        "0f mark_wait text\n"
        "0f deactivate\n"
        "1f mark_wait text\n"
        "1f activate\n"
        "2f mark_wait text\n"
        "2f deactivate\n");
    stage->addEventListener(Event::ENTER_FRAME, EventListener([&](Event&) {
                                if (frames == 1 || frames == 2) {
                                    platform::app::ScriptMarks::raise("text");
                                    platform::app::ScriptMarks::raise("other");
                                }
                                if (frames == 6) {
                                    platform::app::ScriptMarks::raise("text");
                                }
                            }));
    const auto result = runner.run(10);
    // Raised in the first two frames, in time for the first two waits; the third lasts until the sixth frame has
    // raised it, and the event due with it comes with it, three frames late.
    EXPECT_EQ(journal, (Journal{"deactivate before frame 1", "activate before frame 2", "deactivate before frame 6"}));
    EXPECT_EQ(result.undelivered, 0u);
    EXPECT_EQ(result.scriptError, "");
}

TEST_F(StageRunnerTest, AMarkNeverRaisedEndsTheRunOnceItHasWaitedItsLimit) {
    runner.setHoldLimit(std::chrono::milliseconds(100));
    script("1f mark_wait arrived:key\n2f activate\n");
    const auto result = runner.run(std::nullopt);
    EXPECT_EQ(result.scriptError, "\"mark_wait arrived:key\" waited 0.1 s for a mark that never came; the run ends");
    EXPECT_EQ(result.undelivered, 2u);
}

// A script that waits in vain ends the run with what it did since its last mark came: each event with its frame
// and time, the marks raised, and for each press and click the object under the pointer and the one that took
// it, or that none did.
TEST_F(StageRunnerTest, AWaitInVainTellsWhatTheScriptDidSinceItsLastMark) {
    auto button = std::make_shared<platform::display::Sprite>();
    button->setName("button");
    button->graphics().beginFill(0xFF0000);
    button->graphics().drawRect(0, 0, 40, 40);
    button->addEventListener(MouseEvent::CLICK, EventListener([](Event&) {}));
    stage->addChild(button);
    runner.setHoldLimit(std::chrono::milliseconds(100));
    script(
        "0f pointer_down 10 10\n"
        "0f mark_wait start\n"
        "2f pointer_down 10 10\n"
        "2f pointer_up 10 10\n"
        "3f pointer_down 200 100\n"
        "3f pointer_up 200 100\n"
        "4f mark_wait arrived:key\n");
    stage->addEventListener(Event::ENTER_FRAME, EventListener([&](Event&) {
                                if (frames == 2) {
                                    platform::app::ScriptMarks::raise("start");
                                }
                                if (frames == 4) {
                                    platform::app::ScriptMarks::raise("other");
                                }
                            }));
    const auto result = runner.run(std::nullopt);
    EXPECT_EQ(result.scriptError, "\"mark_wait arrived:key\" waited 0.1 s for a mark that never came; the run ends");
    EXPECT_EQ(result.scriptAccount,
              (std::vector<std::string>{
                  "since the mark \"start\" came, frame 2 at 33 ms:",
                  "frame 3 at 50 ms: the mark \"other\" raised",
                  "frame 4 at 66 ms: pointer_down 10 10; mouseDown on the stage > Sprite \"button\", taken by nothing",
                  "frame 4 at 66 ms: pointer_up 10 10; click on the stage > Sprite \"button\", taken by the stage > "
                  "Sprite \"button\"",
                  "frame 5 at 83 ms: pointer_down 200 100; mouseDown on the stage, taken by nothing",
                  "frame 5 at 83 ms: pointer_up 200 100; click on the stage, taken by nothing",
              }));
}

// A page that never comes ends the run, with the reason, once the event has waited its limit both on the run's
// clock and in real time: frames far quicker than the clock (a virtual one) wait for the real time, which the
// browser keeps to; frames slower than it (a sanitized build on a loaded machine) for the run's, in which the
// game gets to its page.
TEST_F(StageRunnerTest, APageThatNeverComesEndsTheRunOnceBothClocksHavePassedTheLimit) {
    int pauseMs = 0;
    stage->addEventListener(Event::ENTER_FRAME, EventListener([&](Event&) {
                                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                            }));
    for (const int pause : {0, 100}) {
        SCOPED_TRACE(pause);
        pauseMs = pause;
        StageRunner waiting(*stage, loop);
        waiting.setHoldLimit(std::chrono::milliseconds(200));
        std::vector<std::string> errors;
        waiting.setScript(ScriptedInput::parse("1f page_press continue\n2f activate\n", "test", errors));
        const auto startedAt = std::chrono::steady_clock::now();
        const int startedMs = clock->getTimer();
        const auto result = waiting.run(std::nullopt);
        EXPECT_GE(std::chrono::steady_clock::now() - startedAt, std::chrono::milliseconds(200));
        EXPECT_GE(clock->getTimer() - startedMs, 200);
        EXPECT_EQ(result.scriptError, "\"page_press continue\" waited 0.2 s for a page that never came; the run ends");
        EXPECT_EQ(result.undelivered, 2u);
    }
}

// The pages shown lie over everything of the stage, each in its view port, the newest on top; a view shows
// nothing before its page has drawn, nor once it is off the stage or its view port is empty.
TEST_F(StageRunnerTest, ThePagesShownAreDrawnOverTheStageInTheirViewPorts) {
    testsupport::FakeWebViews webViews;
    auto square = std::make_shared<platform::display::Shape>();
    square->graphics().beginFill(0xFF0000);
    square->graphics().drawRect(0, 0, 320, 200);
    stage->addChild(square);
    platform::media::StageWebView lower(loop);
    platform::media::StageWebView upper(loop);
    for (auto* view : {&lower, &upper}) {
        view->setStage(stage.get());
        view->loadURL("https://pages.test/page.html");
    }
    lower.setViewPort(platform::geom::Rectangle(10, 20, 100, 50));
    upper.setViewPort(platform::geom::Rectangle(60, 40, 100, 50));
    const std::string path = (home.home() / "shot.png").string();
    const auto pixels = [&] {
        runner.run(1, path);
        const auto picture = readPng(path);
        return std::vector<std::uint32_t>{picture->getPixel32(5, 5),    picture->getPixel32(20, 30),
                                          picture->getPixel32(70, 50),  picture->getPixel32(150, 80),
                                          picture->getPixel32(165, 95), picture->getPixel32(105, 30)};
    };
    EXPECT_EQ(pixels(), (std::vector<std::uint32_t>(6, 0xFFFF0000u)));
    // A picture of another size than its port (the port has just changed) is fitted to it until the page's
    // picture at the new size comes: smaller, it still fills the port; larger, nothing of it lies outside.
    webViews.pages()[0]->drawn = pagePicture(50, 25, 0xFF00AA00u);
    webViews.pages()[1]->drawn = pagePicture(120, 60, 0xFF0000AAu);
    EXPECT_EQ(pixels(), (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF00AA00u, 0xFF0000AAu, 0xFF0000AAu, 0xFFFF0000u,
                                                    0xFF00AA00u}));
    upper.setViewPort({});
    EXPECT_EQ(pixels(), (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF00AA00u, 0xFF00AA00u, 0xFFFF0000u, 0xFFFF0000u,
                                                    0xFF00AA00u}));
    lower.setStage(nullptr);
    EXPECT_EQ(pixels(), (std::vector<std::uint32_t>(6, 0xFFFF0000u)));
    // A page covering the whole stage hides it, and follows its pictures; a newer one lies over it.
    lower.setStage(stage.get());
    lower.setViewPort(platform::geom::Rectangle(0, 0, 320, 200));
    webViews.pages()[0]->drawn = pagePicture(320, 200, 0xFF00AA00u);
    upper.setViewPort(platform::geom::Rectangle(60, 40, 100, 50));
    EXPECT_EQ(pixels(), (std::vector<std::uint32_t>{0xFF00AA00u, 0xFF00AA00u, 0xFF0000AAu, 0xFF0000AAu, 0xFF00AA00u,
                                                    0xFF00AA00u}));
    webViews.pages()[0]->drawn = pagePicture(320, 200, 0xFFAAAA00u);
    EXPECT_EQ(pixels(), (std::vector<std::uint32_t>{0xFFAAAA00u, 0xFFAAAA00u, 0xFF0000AAu, 0xFF0000AAu, 0xFFAAAA00u,
                                                    0xFFAAAA00u}));
    // Grown with the stage, the covering page's earlier picture still covers it all.
    stage->setSize(640, 400);
    lower.setViewPort(platform::geom::Rectangle(0, 0, 640, 400));
    upper.setViewPort({});
    runner.run(1, path);
    EXPECT_EQ(readPng(path)->getPixel32(600, 380), 0xFFAAAA00u);
}
