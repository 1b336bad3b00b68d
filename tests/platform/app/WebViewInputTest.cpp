#include "platform/app/WebViewInput.h"

#include "platform/MainLoop.h"
#include "platform/app/KeyInput.h"
#include "platform/app/PointerInput.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/media/StageWebView.h"
#include "platform/ui/Keyboard.h"
#include "support/FakeWebViews.h"
#include "support/ScopedVirtualClock.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::app::InputEvent;
using platform::app::KeyInput;
using platform::app::PointerInput;
using platform::app::WebViewInput;
using platform::display::Sprite;
using platform::events::Event;
using platform::events::EventListener;
using platform::events::KeyboardEvent;
using platform::events::MouseEvent;
using platform::media::StageWebView;
using platform::ui::Keyboard;
using Backend = platform::web::WebViewBackend;
using Kind = InputEvent::Kind;

namespace {

using Journal = std::vector<std::string>;

// A 400 x 300 stage wholly covered by the game's "button", and two views: "lower" at (100, 50) 200 x 100, and
// "upper", newer, at (250, 100) 100 x 100. The button notes the mouse and key events it hears; each page what
// it was sent.
class WebViewInputTest : public testing::Test {
protected:
    void SetUp() override {
        stage->setSize(400, 300);
        button->graphics().beginFill(0x808080);
        button->graphics().drawRect(0, 0, 400, 300);
        stage->addChild(button);
        for (const auto type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::MOUSE_OVER,
                                MouseEvent::MOUSE_OUT, MouseEvent::RELEASE_OUTSIDE, MouseEvent::MOUSE_MOVE}) {
            button->addEventListener(type, EventListener([this](Event& event) { game.push_back(event.type()); }));
        }
        for (const auto type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP}) {
            stage->addEventListener(
                type, EventListener([this](Event& event) {
                    game.push_back(event.type() + " " + std::to_string(static_cast<KeyboardEvent&>(event).keyCode));
                }));
        }
        show(lower, {100, 50, 200, 100}, 0);
        show(upper, {250, 100, 100, 100}, 1);
    }

    void show(StageWebView& view, const platform::geom::Rectangle& port, int index) {
        view.setStage(stage.get());
        view.setViewPort(port);
        view.loadURL("https://pages.test/page.html");
        pageOf(index).drawn =
            platform::display::BitmapData::create(static_cast<int>(port.width), static_cast<int>(port.height), false);
    }

    testsupport::FakeWebViews::Page& pageOf(int index) { return *webViews.pages()[index]; }

    void pointer(Kind kind, double x = 0, double y = 0) {
        InputEvent event{kind};
        event.x = x;
        event.y = y;
        event.delta = 2;
        input.apply(event);
    }
    void key(Kind kind, std::uint32_t code) { input.apply({kind, code}); }

    // What a page was sent, one entry each: "move 10,20", "press 10,20 x1"...
    static Journal described(const std::vector<Backend::Pointer>& sent) {
        Journal journal;
        for (const auto& event : sent) {
            static const char* names[] = {"move", "press", "release", "wheel"};
            std::string entry = fmt::format("{} {},{}", names[static_cast<int>(event.type)], event.x, event.y);
            if (event.type == Backend::Pointer::Type::pressed || event.type == Backend::Pointer::Type::released) {
                entry += fmt::format(" x{}", event.clickCount);
            }
            if (event.type == Backend::Pointer::Type::wheel) {
                entry += fmt::format(" {}", event.deltaY);
            }
            if (event.type == Backend::Pointer::Type::moved && event.buttons != 0) {
                static const char* buttons[] = {"none", "left", "right"};
                entry += fmt::format(" held {} {}", buttons[static_cast<int>(event.button)], event.buttons);
            }
            journal.push_back(entry);
        }
        return journal;
    }

    testsupport::ScopedVirtualClock clock;
    testsupport::FakeWebViews webViews;
    platform::MainLoop loop;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop);
    std::shared_ptr<Sprite> button = std::make_shared<Sprite>();
    StageWebView lower{loop};
    StageWebView upper{loop};
    PointerInput pointers{*stage};
    KeyInput keys{*stage};
    WebViewInput input{*stage, pointers, keys};
    Journal game;
};

} // namespace

// Over a view port the pointer is the page's, at the page's coordinates (the newer view's where two overlap);
// the game's object under it lost it on the way in and gets it back on the way out, when the page is told the
// pointer left it.
TEST_F(WebViewInputTest, ThePointerOverAViewPortGoesToItsPageAndLeavesTheGame) {
    pointer(Kind::pointerMove, 20, 20);
    pointer(Kind::pointerMove, 110, 60);
    pointer(Kind::pointerDown, 110, 60);
    pointer(Kind::pointerUp, 110, 60);
    pointer(Kind::wheel);
    pointer(Kind::pointerMove, 260, 110);
    pointer(Kind::pointerMove, 20, 20);
    EXPECT_EQ(game, (Journal{"mouseOver", "mouseMove", "mouseOut", "mouseOver", "mouseMove"}));
    EXPECT_EQ(described(pageOf(0).pointers),
              (Journal{"move 10,10", "press 10,10 x1", "release 10,10 x1", "wheel 10,10 -240", "move -1,-1"}));
    EXPECT_EQ(described(pageOf(1).pointers), (Journal{"move 10,10", "move -1,-1"}));
}

// A press and the pointer up to its release stay with whoever took the press.
TEST_F(WebViewInputTest, APressStaysWithWhoeverTookItUntilItsRelease) {
    pointer(Kind::pointerDown, 110, 60);
    pointer(Kind::pointerMove, 20, 20);
    pointer(Kind::pointerUp, 20, 20);
    EXPECT_EQ(described(pageOf(0).pointers),
              (Journal{"press 10,10 x1", "move -80,-30 held left 1", "release -80,-30 x1"}));
    EXPECT_TRUE(game.empty());
    pointer(Kind::pointerDown, 20, 20);
    pointer(Kind::pointerUp, 110, 60);
    EXPECT_EQ(game, (Journal{"mouseOver", "mouseDown", "mouseUp", "click"}));
    EXPECT_EQ(pageOf(0).pointers.size(), 4u);
    // Two quick presses in one place are a double click.
    pointer(Kind::pointerDown, 110, 60);
    pointer(Kind::pointerUp, 110, 60);
    pointer(Kind::pointerDown, 111, 60);
    EXPECT_EQ(described(pageOf(0).pointers).back(), "press 11,10 x2");
}

// Keys and typed characters go to the newest view shown, so that its page takes Enter at once; a key pressed
// for the game is released for it. Without a view shown, the game takes the keys and the characters go nowhere.
TEST_F(WebViewInputTest, KeysGoToTheNewestViewShownAndAReleaseWhereItsPressWent) {
    upper.setViewPort({});
    lower.setViewPort({});
    key(Kind::keyDown, Keyboard::A);
    lower.setViewPort({100, 50, 200, 100});
    key(Kind::keyDown, Keyboard::SHIFT);
    key(Kind::keyDown, Keyboard::ENTER);
    key(Kind::keyUp, Keyboard::A);
    InputEvent typed{Kind::text};
    typed.text = "\xC3\xA9";
    input.apply(typed);
    key(Kind::keyUp, Keyboard::ENTER);
    EXPECT_EQ(game, (Journal{"keyDown 65", "keyUp 65"}));
    std::vector<std::string> sent;
    for (const auto& event : pageOf(0).keys) {
        sent.push_back(fmt::format("{} {} {} {} {:?} {}", static_cast<int>(event.type), event.key, event.code,
                                   event.keyCode, event.text, event.modifiers));
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"0 Shift ShiftLeft 16 \"\" 8", "0 Enter Enter 13 \"\\r\" 8",
                                              "2   0 \"é\" 8", "1 Enter Enter 13 \"\" 8"}));
    EXPECT_TRUE(pageOf(1).keys.empty());
    lower.setStage(nullptr);
    key(Kind::keyDown, Keyboard::B);
    EXPECT_EQ(game.back(), "keyDown 66");
}

// A view whose page has not drawn yet shows the game, which takes the pointer there; once it has drawn, it
// takes the pointer lying still over it.
TEST_F(WebViewInputTest, AViewTakesThePointerOnlyOnceItShowsItsPage) {
    auto drawn = std::move(pageOf(0).drawn);
    pointer(Kind::pointerMove, 110, 60);
    EXPECT_EQ(game, (Journal{"mouseOver", "mouseMove"}));
    EXPECT_TRUE(pageOf(0).pointers.empty());
    pageOf(0).drawn = std::move(drawn);
    input.refresh();
    EXPECT_EQ(game, (Journal{"mouseOver", "mouseMove", "mouseOut"}));
    EXPECT_EQ(described(pageOf(0).pointers), Journal{"move 10,10"});
}

// Every move while the main button is held names it, inside the port and out of it, as the browser wants for
// drags; the release and the moves after it carry none. A press whose page went away is released nowhere.
TEST_F(WebViewInputTest, MovesCarryTheButtonHeldAndAReleaseGoesWhereItsPressWent) {
    pointer(Kind::pointerMove, 110, 60);
    pointer(Kind::pointerDown, 110, 60);
    pointer(Kind::pointerMove, 150, 70);
    pointer(Kind::pointerMove, 20, 20);
    pointer(Kind::pointerUp, 20, 20);
    pointer(Kind::pointerMove, 110, 60);
    EXPECT_EQ(described(pageOf(0).pointers), (Journal{"move 10,10", "press 10,10 x1", "move 50,20 held left 1",
                                                      "move -80,-30 held left 1", "release -80,-30 x1", "move 10,10"}));
    auto passing = std::make_unique<StageWebView>(loop);
    show(*passing, {0, 0, 50, 50}, 2);
    pointer(Kind::pointerDown, 10, 10);
    passing.reset();
    pointer(Kind::pointerMove, 110, 60);
    pointer(Kind::pointerUp, 110, 60);
    pointer(Kind::pointerMove, 120, 60);
    EXPECT_EQ(described(pageOf(0).pointers),
              (Journal{"move 10,10", "press 10,10 x1", "move 50,20 held left 1", "move -80,-30 held left 1",
                       "release -80,-30 x1", "move 10,10", "move -1,-1", "move 20,10"}));
    EXPECT_TRUE(game.empty());
}

// A key's repeats and its release go where its first press went, even when another view came meanwhile; once
// that page has gone, nowhere, and never to the game as a release without its press. A page is told which
// presses are repeats.
TEST_F(WebViewInputTest, AKeysRepeatsAndReleaseGoWhereItsFirstPressWent) {
    upper.setViewPort({});
    lower.setViewPort({});
    key(Kind::keyDown, Keyboard::A);
    lower.setViewPort({100, 50, 200, 100});
    key(Kind::keyDown, Keyboard::A);
    key(Kind::keyDown, Keyboard::B);
    auto passing = std::make_unique<StageWebView>(loop);
    show(*passing, {0, 0, 50, 50}, 2);
    key(Kind::keyDown, Keyboard::B);
    key(Kind::keyUp, Keyboard::B);
    key(Kind::keyDown, Keyboard::C);
    passing.reset();
    key(Kind::keyUp, Keyboard::C);
    key(Kind::keyUp, Keyboard::A);
    EXPECT_EQ(game, (Journal{"keyDown 65", "keyDown 65", "keyUp 65"}));
    std::vector<std::string> sent;
    for (const auto& event : pageOf(0).keys) {
        sent.push_back(fmt::format("{} {}{}", event.type == Backend::Key::Type::up ? "up" : "down", event.key,
                                   event.repeat ? " again" : ""));
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"down b", "down b again", "up b"}));
    EXPECT_TRUE(pageOf(1).keys.empty());
}
