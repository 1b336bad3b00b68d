#include "platform/app/Window.h"

#include "platform/MainLoop.h"
#include "platform/app/StageRunner.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/display/StageScaleMode.h"
#include "platform/events/Event.h"
#include "platform/ui/Keyboard.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedVirtualClock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::app::InputEvent;
using platform::app::Window;
using Kind = platform::app::InputEvent::Kind;

namespace {

// A window on SDL's dummy video driver, which has no screen but takes and hands back events.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        environment.set("SDL_VIDEODRIVER", "dummy");
        std::string error;
        window = Window::open("test", 320, 200, error);
        ASSERT_NE(window, nullptr) << error;
    }

    static void push(Uint32 type, SDL_Keycode key = SDLK_UNKNOWN) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    static void pushWindow(Uint8 what, int width = 0, int height = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.data1 = width;
        event.window.data2 = height;
        SDL_PushEvent(&event);
    }

    testsupport::ScopedEnvironment environment;
    std::unique_ptr<Window> window;
};

std::vector<std::string> describe(const std::vector<InputEvent>& events) {
    std::vector<std::string> names;
    for (const InputEvent& event : events) {
        switch (event.kind) {
        case Kind::keyDown:
            names.push_back("down " + std::to_string(event.keyCode));
            break;
        case Kind::keyUp:
            names.push_back("up " + std::to_string(event.keyCode));
            break;
        case Kind::activate:
            names.push_back("activate");
            break;
        case Kind::deactivate:
            names.push_back("deactivate");
            break;
        case Kind::resize:
            names.push_back("resize " + std::to_string(event.width) + "x" + std::to_string(event.height));
            break;
        case Kind::close:
            names.push_back("close");
            break;
        }
    }
    return names;
}

}  // namespace

TEST_F(WindowTest, SdlEventsBecomeInputEvents) {
    window->poll();  // whatever the driver says on opening
    push(SDL_KEYDOWN, SDLK_d);
    push(SDL_KEYDOWN, SDLK_PRINTSCREEN);
    push(SDL_KEYUP, SDLK_LSHIFT);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    pushWindow(SDL_WINDOWEVENT_MOVED, 5, 5);
    push(SDL_QUIT);
    EXPECT_EQ(describe(window->poll()), (std::vector<std::string>{"down 68", "up 16", "deactivate", "activate",
                                                                  "resize 640x480", "close"}));
    EXPECT_TRUE(window->poll().empty());
}

TEST_F(WindowTest, TheRunnerShowsEveryFrameAndEndsWhenTheWindowCloses) {
    testsupport::ScopedVirtualClock clock;
    platform::MainLoop loop;
    platform::display::Stage stage(loop);
    stage.setScaleMode(platform::display::StageScaleMode::NO_SCALE);
    stage.setSize(320, 200);
    int frames = 0;
    stage.addEventListener(platform::events::Event::ENTER_FRAME, platform::events::EventListener([&](auto&) {
                               if (++frames == 3) {
                                   pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300);
                                   push(SDL_QUIT);
                               }
                           }));
    window->poll();
    platform::app::StageRunner runner(stage, loop, window.get());
    const auto result = runner.run(10);
    EXPECT_TRUE(result.closed);
    EXPECT_EQ(result.frames, 3);
    EXPECT_EQ(stage.stageWidth(), 400);
}
