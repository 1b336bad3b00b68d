#include "platform/app/PointerInput.h"

#include "platform/MainLoop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/MouseCursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::app::PointerInput;
using platform::display::Sprite;
using platform::display::Stage;
using platform::events::Event;
using platform::events::EventListener;
using platform::events::MouseEvent;
using platform::ui::Mouse;
using platform::ui::MouseCursor;

namespace {

using Journal = std::vector<std::string>;

// A stage with "left" (0..50 x 0..50) holding "button" (10..30 x 10..30) and "right" (60..100 x 0..50).
// Every object notes each mouse event that reaches it, with the target when it is another object.
class PointerInputTest : public testing::Test {
protected:
    void SetUp() override {
        left->addChild(button);
        stage->addChild(left);
        stage->addChild(right);
        for (const auto& [sprite, name, x, y, side] :
             {std::tuple{left.get(), "left", 0, 0, 50}, std::tuple{button.get(), "button", 10, 10, 20},
              std::tuple{right.get(), "right", 60, 0, 40}}) {
            sprite->setName(name);
            sprite->setX(x);
            sprite->setY(y);
            sprite->graphics().beginFill(0x808080);
            sprite->graphics().drawRect(0, 0, side, side == 40 ? 50 : side);
            listen(*sprite, name);
        }
        listen(*stage, "stage");
        stage->addEventListener(Event::MOUSE_LEAVE,
                                EventListener([this](Event& event) { journal.push_back(event.type() + " stage"); }));
    }

    // The asked-for cursor belongs to the whole program.
    void TearDown() override { Mouse::setCursor(MouseCursor::AUTO); }

    void listen(platform::display::InteractiveObject& object, const std::string& name) {
        for (const auto type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::MOUSE_OVER,
                                MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT,
                                MouseEvent::RELEASE_OUTSIDE, MouseEvent::MOUSE_WHEEL}) {
            object.addEventListener(type, EventListener([this, &object, name](Event& event) {
                                        std::string entry = event.type() + " " + name;
                                        if (event.target() != &object) {
                                            entry += " from " + static_cast<Sprite*>(event.target())->name();
                                        }
                                        journal.push_back(entry);
                                        last = static_cast<MouseEvent&>(event);
                                    }));
        }
    }

    // Only the entries of the objects themselves, without what bubbled up to others.
    Journal own() const {
        Journal result;
        for (const std::string& entry : journal) {
            if (entry.find(" from ") == std::string::npos) {
                result.push_back(entry);
            }
        }
        return result;
    }

    platform::MainLoop loop;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop);
    std::shared_ptr<Sprite> left = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> button = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> right = std::make_shared<Sprite>();
    PointerInput pointer{*stage};
    Journal journal;
    MouseEvent last{MouseEvent::CLICK};
};

} // namespace

TEST_F(PointerInputTest, SequencesOfPointerCallsGiveTheRuntimesEventOrder) {
    const struct {
        const char* what;
        std::function<void(PointerInput&)> act;
        Journal events;
    } cases[] = {
        {"entering an inner object: rolls over from the outside in, then over",
         [](PointerInput& p) { p.move(20, 20); },
         {"rollOver left", "rollOver button", "mouseOver button"}},
        {"a press and release on the same object clicks it",
         [](PointerInput& p) {
             p.press(20, 20);
             p.release(25, 25);
         },
         {"rollOver left", "rollOver button", "mouseOver button", "mouseDown button", "mouseUp button",
          "click button"}},
        {"moving to a sibling of the container: out and roll-outs before over",
         [](PointerInput& p) {
             p.move(20, 20);
             p.move(80, 20);
         },
         {"rollOver left", "rollOver button", "mouseOver button", "mouseOut button", "rollOut button", "rollOut left",
          "rollOver right", "mouseOver right"}},
        {"moving out of an inner object into its container rolls out of the inner one only",
         [](PointerInput& p) {
             p.move(20, 20);
             p.move(5, 5);
         },
         {"rollOver left", "rollOver button", "mouseOver button", "mouseOut button", "rollOut button",
          "mouseOver left"}},
        {"a release elsewhere: up where it is, release-outside to the pressed one, no click",
         [](PointerInput& p) {
             p.press(20, 20);
             p.release(80, 20);
         },
         {"rollOver left", "rollOver button", "mouseOver button", "mouseDown button", "mouseOut button",
          "rollOut button", "rollOut left", "rollOver right", "mouseOver right", "mouseUp right",
          "releaseOutside button"}},
        {"a release over something inside the pressed object clicks the pressed object",
         [](PointerInput& p) {
             p.press(5, 5);
             p.release(20, 20);
         },
         {"rollOver left", "mouseOver left", "mouseDown left", "mouseOut left", "rollOver button", "mouseOver button",
          "mouseUp button", "click left"}},
        {"a release off the stage's objects: release-outside, the stage takes the up",
         [](PointerInput& p) {
             p.press(20, 20);
             p.release(200, 200);
         },
         {"rollOver left", "rollOver button", "mouseOver button", "mouseDown button", "mouseOut button",
          "rollOut button", "rollOut left", "mouseOver stage", "mouseUp stage", "releaseOutside button"}},
        {"a touch: the press arrives first, then over, down, up, click",
         [](PointerInput& p) {
             p.press(80, 20);
             p.release(80, 20);
         },
         {"rollOver right", "mouseOver right", "mouseDown right", "mouseUp right", "click right"}},
        {"the wheel goes to the object under the pointer",
         [](PointerInput& p) {
             p.move(80, 20);
             p.wheel(3);
         },
         {"rollOver right", "mouseOver right", "mouseWheel right"}},
        {"no wheel before the pointer is in", [](PointerInput& p) { p.wheel(3); }, {}},
        {"leaving the window: out, roll-outs, then mouseLeave of the stage",
         [](PointerInput& p) {
             p.move(20, 20);
             p.leave();
         },
         {"rollOver left", "rollOver button", "mouseOver button", "mouseOut button", "rollOut button", "rollOut left",
          "mouseLeave stage"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        PointerInput fresh(*stage);
        c.act(fresh);
        EXPECT_EQ(own(), c.events) << c.what;
        fresh.leave();
    }
}

TEST_F(PointerInputTest, MouseEventsBubbleAndRollEventsDoNot) {
    pointer.press(20, 20);
    EXPECT_EQ(journal, (Journal{"rollOver left", "rollOver button", "mouseOver button", "mouseOver left from button",
                                "mouseOver stage from button", "mouseDown button", "mouseDown left from button",
                                "mouseDown stage from button"}));
    EXPECT_EQ(last.stageX, 20);
    EXPECT_EQ(last.localX, 10);
    EXPECT_TRUE(last.buttonDown);
}

TEST_F(PointerInputTest, OverAndOutNameTheObjectOnTheOtherSide) {
    pointer.move(20, 20);
    platform::display::InteractiveObject* related = nullptr;
    right->addEventListener(MouseEvent::MOUSE_OVER, EventListener([&](Event& event) {
                                related = static_cast<MouseEvent&>(event).relatedObject;
                            }));
    pointer.move(80, 20);
    EXPECT_EQ(related, button.get());
}

TEST_F(PointerInputTest, WhatComesUnderAStillPointerIsOverOnceItLooksAgain) {
    pointer.move(80, 20);
    auto cover = std::make_shared<Sprite>();
    cover->setName("cover");
    cover->graphics().beginFill(0);
    cover->graphics().drawRect(70, 10, 20, 20);
    listen(*cover, "cover");
    stage->addChild(cover);
    journal.clear();
    pointer.refresh();
    EXPECT_EQ(own(), (Journal{"mouseOut right", "rollOut right", "rollOver cover", "mouseOver cover"}));
    journal.clear();
    pointer.refresh();
    EXPECT_EQ(journal, Journal{});
}

TEST_F(PointerInputTest, TheHandShowsOverAButtonModeSpriteOrInsideOne) {
    left->setButtonMode(true);
    for (const auto& [x, cursor] :
         {std::pair{20.0, PointerInput::Cursor::hand}, std::pair{5.0, PointerInput::Cursor::hand},
          std::pair{80.0, PointerInput::Cursor::arrow}}) {
        pointer.move(x, 20);
        EXPECT_EQ(pointer.cursor(), cursor) << x;
    }
    left->setUseHandCursor(false);
    pointer.move(20, 20);
    EXPECT_EQ(pointer.cursor(), PointerInput::Cursor::arrow);
}

TEST_F(PointerInputTest, ACursorAskedForHoldsEverywhereUntilAutoIsAskedForAgain) {
    left->setButtonMode(true);
    pointer.move(80, 20);
    for (const auto& [asked, shown] : {std::pair{MouseCursor::BUTTON, PointerInput::Cursor::hand},
                                       std::pair{MouseCursor::HAND, PointerInput::Cursor::hand},
                                       std::pair{MouseCursor::IBEAM, PointerInput::Cursor::ibeam}}) {
        ASSERT_TRUE(Mouse::setCursor(asked));
        EXPECT_EQ(pointer.cursor(), shown) << asked;
    }
    EXPECT_FALSE(Mouse::setCursor("crosshair"));
    EXPECT_EQ(Mouse::cursor(), MouseCursor::IBEAM);
    pointer.move(20, 20);
    ASSERT_TRUE(Mouse::setCursor(MouseCursor::ARROW));
    EXPECT_EQ(pointer.cursor(), PointerInput::Cursor::arrow);
    ASSERT_TRUE(Mouse::setCursor(MouseCursor::AUTO));
    EXPECT_EQ(pointer.cursor(), PointerInput::Cursor::hand);
}

TEST_F(PointerInputTest, AnObjectDestroyedByItsListenerIsNotTouchedAgain) {
    // It stops the event too: the journal's listeners above would read the gone target.
    right->addEventListener(MouseEvent::MOUSE_DOWN, EventListener([this](Event& event) {
                                event.stopPropagation();
                                stage->removeChild(right.get());
                                right.reset();
                            }));
    pointer.press(80, 20);
    pointer.release(80, 20);
    pointer.move(20, 20);
    EXPECT_EQ(own().back(), "mouseOver button");
}
