/*
 * Tests the window from both ends: SDL events must come out as input events or reach a stage, and
 * pictures must show up in what the driver displays. For input, the push helpers queue SDL events,
 * poll() drains them and describe() turns them into text to compare; in the runner tests,
 * listeners on a stage note what arrives. For output, ShownPictures has the driver save its
 * pictures, so that they can be counted and their pixels read. SDL's queue is shared by the whole
 * process, so tests that push events first poll away what opening the window left there.
 */
#include "platform/app/Window.h"

#include "platform/MainLoop.h"
#include "platform/app/StageRunner.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/StageOverlay.h"
#include "platform/display/StageScaleMode.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "platform/ui/Keyboard.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedVirtualClock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using platform::app::InputEvent;
using platform::app::Window;
using Kind = platform::app::InputEvent::Kind;

namespace {

// A window on SDL's dummy video driver, which has no screen but takes and hands back events.
class WindowTest : public testing::Test {
protected:
    // The driver has to be named before the window opens, since SDL picks its driver when video
    // starts. If opening fails, the fatal assertion keeps the test body from running with a null
    // window.
    void SetUp() override {
        environment.set("SDL_VIDEODRIVER", "dummy");
        std::string error;
        window = Window::open("test", 320, 200, error);
        ASSERT_NE(window, nullptr) << error;
    }

    // SDL_PushEvent copies the event into its queue, so a local will do. Types without a key, such
    // as SDL_QUIT, leave the key at SDLK_UNKNOWN.
    static void push(Uint32 type, SDL_Keycode key = SDLK_UNKNOWN) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    // What the two numbers mean depends on the event: a new size for SIZE_CHANGED, a position for
    // MOVED, nothing for focus, leave and the like.
    static void pushWindow(Uint8 what, int width = 0, int height = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.data1 = width;
        event.window.data2 = height;
        SDL_PushEvent(&event);
    }

    // The point is in window pixels. Once a scaled picture has been presented, poll() reports
    // another point, that of the stage.
    static void pushButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    // A flipped direction tells that the sign of the lines is reversed, as with "natural"
    // scrolling.
    static void pushWheel(int lines, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = lines;
        event.wheel.direction = direction;
        SDL_PushEvent(&event);
    }

    // Declared ahead of the window and so destroyed after it: the window closes while the driver's
    // name is still set.
    testsupport::ScopedEnvironment environment;
    std::unique_ptr<Window> window;
};

// One string an event, so that a whole sequence, its order included, is checked by one comparison
// and a mismatch prints readably. Coordinates lose their fraction: 120.5 would read as 120.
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
            case Kind::pointerDown:
            case Kind::pointerMove:
            case Kind::pointerUp:
                // Three kinds share this entry, and the nested choice gives the verb: a
                // pointerDown at 12,34 becomes "press 12,34".
                names.push_back(std::string(event.kind == Kind::pointerDown ? "press "
                                            : event.kind == Kind::pointerUp ? "release "
                                                                            : "move ") +
                                std::to_string(static_cast<int>(event.x)) + "," +
                                std::to_string(static_cast<int>(event.y)));
                break;
            case Kind::wheel:
                names.push_back("wheel " + std::to_string(event.delta));
                break;
            case Kind::pointerLeave:
                names.push_back("leave");
                break;
            case Kind::pointerMenu:
                names.push_back("menu " + std::to_string(static_cast<int>(event.x)) + "," +
                                std::to_string(static_cast<int>(event.y)));
                break;
            case Kind::text:
                names.push_back("text " + event.text);
                break;
            case Kind::screenshot: // scripted only
            case Kind::pageWait:
            case Kind::pagePress:
            case Kind::markWait:
            case Kind::pageClosed:
            case Kind::dialogWait:
            case Kind::randomSeed:
                // Noted and not skipped, so that such an event coming out of poll() would break
                // the comparison.
                names.push_back("scripted");
                break;
        }
    }
    return names;
}

} // namespace

// Nine events go in and seven come out, in the order they were pushed. SDL's code for d is 100,
// that of the small letter, but the input event carries 68, that of the capital; the left shift
// key becomes 16.
TEST_F(WindowTest, SdlEventsBecomeInputEvents) {
    window->poll(); // whatever the driver says on opening
    push(SDL_KEYDOWN, SDLK_d);
    // A key that yields no input event: nothing stands for it between "down 68" and "up 16".
    push(SDL_KEYDOWN, SDLK_PRINTSCREEN);
    push(SDL_KEYUP, SDLK_LSHIFT);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    // Moving the window yields nothing either, as the stage does not depend on where the window
    // is.
    pushWindow(SDL_WINDOWEVENT_MOVED, 5, 5);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // SDL's text field is an array of fixed size, which snprintf cannot overrun. The text is a
    // plain letter and one of two UTF-8 bytes, to show that both arrive whole in a single event.
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "d\xC3\xA9");
    SDL_PushEvent(&typed);
    push(SDL_QUIT);
    EXPECT_EQ(describe(window->poll()), (std::vector<std::string>{"down 68", "up 16", "deactivate", "activate",
                                                                  "resize 640x480", "text d\xC3\xA9", "close"}));
    // The first poll emptied the queue, so no event is handed out twice.
    EXPECT_TRUE(window->poll().empty());
}

// Eight events give seven entries. The right button's press turns into a menu request at the same
// point, not into a second press.
TEST_F(WindowTest, MouseEventsOfTheMainButtonAndTheWheelBecomePointerEvents) {
    window->poll();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 12;
    motion.motion.y = 34;
    SDL_PushEvent(&motion);
    pushButton(SDL_MOUSEBUTTONDOWN, 12, 34);
    pushButton(SDL_MOUSEBUTTONDOWN, 12, 34, SDL_BUTTON_RIGHT);
    pushButton(SDL_MOUSEBUTTONUP, 15, 30);
    pushWheel(2);
    // The flipped wheel comes out with its sign turned: 2 lines become -2.
    pushWheel(2, SDL_MOUSEWHEEL_FLIPPED);
    // A turn of no lines, as a purely sideways scroll would give, is dropped.
    pushWheel(0);
    pushWindow(SDL_WINDOWEVENT_LEAVE);
    EXPECT_EQ(describe(window->poll()), (std::vector<std::string>{"move 12,34", "press 12,34", "menu 12,34",
                                                                  "release 15,30", "wheel 2", "wheel -2", "leave"}));

    // A stage of 160 x 100 shown scaled up, centred, in the window of 320 x 200... then in a wider one.
    const auto picture = platform::display::BitmapData::create(160, 100, false, 0);
    // Presenting also sets how later window points map to the stage. Here 160 x 100 fills 320 x
    // 200 at scale 2 with no margins, so 240,160 becomes 120,80.
    window->present(*picture, platform::display::StageScaleMode::SHOW_ALL, "", picture->rect());
    pushButton(SDL_MOUSEBUTTONDOWN, 240, 160);
    EXPECT_EQ(describe(window->poll()), std::vector<std::string>{"press 120,80"});
    const auto square = platform::display::BitmapData::create(100, 100, false, 0);
    // The height limits the scale to 2, as 200 / 100 is less than 320 / 100. The picture is then
    // 200 wide with margins of 60 at the sides, so 160,50 becomes (160 - 60) / 2 = 50 and 50 / 2 =
    // 25.
    window->present(*square, platform::display::StageScaleMode::SHOW_ALL, "", square->rect());
    pushButton(SDL_MOUSEBUTTONDOWN, 160, 50);
    EXPECT_EQ(describe(window->poll()), std::vector<std::string>{"press 50,25"});
}

// SDL reads the hint when the press comes: on X11 a press within 10 ms of the focus is dropped without it.
TEST_F(WindowTest, TheClickThatFocusesTheWindowIsKept) {
    // SDL_FALSE is the answer for a hint nobody set, so this passes only if the hint was really
    // switched on by the time the window is open.
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
}

// The run may last 10 frames, but the close request pushed during the third ends it there. The
// resize queued just ahead of it must still be applied, which the stage's width shows.
TEST_F(WindowTest, TheRunnerShowsEveryFrameAndEndsWhenTheWindowCloses) {
    testsupport::ScopedVirtualClock clock;
    platform::MainLoop loop;
    platform::display::Stage stage(loop);
    // Without scaling the stage takes on the window's size, so its width can go from 320 to 400.
    stage.setScaleMode(platform::display::StageScaleMode::NO_SCALE);
    stage.setSize(320, 200);
    int frames = 0;
    stage.addEventListener(platform::events::Event::ENTER_FRAME, platform::events::EventListener([&](auto&) {
                               if (++frames == 3) {
                                   pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300);
                                   push(SDL_QUIT);
                               }
                           }));
    // Drains what opening the window queued, so that the runner meets only the events pushed by
    // the test.
    window->poll();
    platform::app::StageRunner runner(stage, loop, window.get());
    const auto result = runner.run(10);
    EXPECT_TRUE(result.closed);
    EXPECT_EQ(result.frames, 3);
    EXPECT_EQ(stage.stageWidth(), 400);
}

// A key tapped faster than a frame reaches the stage as a press before one frame and a release before the next.
TEST_F(WindowTest, AQuickTapReachesTheStageInTwoFrames) {
    testsupport::ScopedVirtualClock clock;
    platform::MainLoop loop;
    platform::display::Stage stage(loop);
    stage.setSize(320, 200);
    int frames = 0;
    std::vector<std::string> journal;
    stage.addEventListener(platform::events::Event::ENTER_FRAME, platform::events::EventListener([&](auto&) {
                               if (++frames == 1) {
                                   // Press and release are queued together within one frame, so a
                                   // runner that passed on everything at once would deliver both
                                   // ahead of the next frame.
                                   push(SDL_KEYDOWN, SDLK_c);
                                   push(SDL_KEYUP, SDLK_c);
                               }
                           }));
    for (const auto type : {platform::events::KeyboardEvent::KEY_DOWN, platform::events::KeyboardEvent::KEY_UP}) {
        stage.addEventListener(type, platform::events::EventListener([&](platform::events::Event& event) {
                                   // The number is the count of ENTER_FRAME events heard so far:
                                   // the press arrives after the first one and the release after
                                   // the second, with a frame between them.
                                   journal.push_back(event.type() + " before frame " + std::to_string(frames));
                               }));
    }
    window->poll();
    platform::app::StageRunner runner(stage, loop, window.get());
    runner.run(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"keyDown before frame 1", "keyUp before frame 2"}));
}

// The same clicks and wheel turn through the window and through a script reach the same listeners.
TEST_F(WindowTest, TheWindowsMouseAndAScriptedPointerReachTheSameListeners) {
    using platform::events::MouseEvent;
    testsupport::ScopedVirtualClock clock;
    // Each call builds its own loop, stage and runner, so the two runs share nothing but the
    // window and their journals can be compared entry by entry.
    const auto journalOf = [this](bool throughWindow) {
        platform::MainLoop loop;
        platform::display::Stage stage(loop);
        stage.setScaleMode(platform::display::StageScaleMode::NO_SCALE);
        stage.setSize(320, 200);
        auto button = std::make_shared<platform::display::Sprite>();
        button->graphics().beginFill(0xff0000);
        button->graphics().drawRect(100, 100, 50, 50);
        stage.addChild(button);
        std::vector<std::string> journal;
        for (const auto type : {MouseEvent::ROLL_OVER, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                                MouseEvent::MOUSE_WHEEL, MouseEvent::ROLL_OUT}) {
            button->addEventListener(type, platform::events::EventListener([&journal](platform::events::Event& event) {
                                         // The cast holds because the listener is added for mouse
                                         // event types alone. The sprite itself stays at 0,0 and
                                         // just its square is drawn at 100,100, so local
                                         // coordinates equal those of the stage.
                                         const auto& mouse = static_cast<MouseEvent&>(event);
                                         journal.push_back(event.type() + " " + std::to_string(int(mouse.localX)) +
                                                           "," + std::to_string(int(mouse.localY)) + " " +
                                                           std::to_string(mouse.delta));
                                     }));
        }
        // Needed before each run, the scripted one too, so that no leftover event reaches the
        // listeners of the run through the window.
        window->poll();
        // With a null window the runner has the script as its source of input.
        platform::app::StageRunner runner(stage, loop, throughWindow ? window.get() : nullptr);
        if (throughWindow) {
            stage.addEventListener(platform::events::Event::ENTER_FRAME,
                                   platform::events::EventListener([pushed = false](auto&) mutable {
                                       // Lets the events be pushed in the first frame alone; the
                                       // flag lives in the lambda, which is why it is mutable.
                                       // Otherwise the second frame would click again.
                                       if (std::exchange(pushed, true)) {
                                           return;
                                       }
                                       pushButton(SDL_MOUSEBUTTONDOWN, 120, 110);
                                       pushButton(SDL_MOUSEBUTTONUP, 130, 140);
                                       pushWheel(-1);
                                       pushWindow(SDL_WINDOWEVENT_LEAVE);
                                   }));
        } else {
            std::vector<std::string> errors;
            // The four lines answer the four pushes below the other branch's guard one for one,
            // with the same points and the same wheel turn.
            runner.setScript(platform::app::ScriptedInput::parse(
                "1f pointer_down 120 110\n1f pointer_up 130 140\n1f wheel -1\n1f pointer_leave\n", "test", errors));
        }
        runner.run(2);
        return journal;
    };
    // No move is sent, yet "rollOver" comes first: the press alone brings the pointer onto the
    // button. The wheel and the leave carry no point of their own, so they are reported at
    // 130,140, where the button was released.
    const std::vector<std::string> expected{"rollOver 120,110 0", "mouseDown 120,110 0",   "mouseUp 130,140 0",
                                            "click 130,140 0",    "mouseWheel 130,140 -1", "rollOut 130,140 0"};
    EXPECT_EQ(journalOf(false), expected);
    EXPECT_EQ(journalOf(true), expected);
}

// Without a display SDL would fall back to a driver that shows nothing: the window is refused with the reason,
// unless such a driver is asked for by name.
TEST(WindowDisplayTest, WithoutADisplayNoWindowIsMadeUnlessADriverIsNamed) {
    // A plain TEST, not the window fixture, whose SetUp would name a driver and open a window
    // before the variables could be cleared.
    testsupport::ScopedEnvironment environment;
    environment.unset("DISPLAY");
    environment.unset("WAYLAND_DISPLAY");
    environment.unset("SDL_VIDEODRIVER");
    std::string error;
    EXPECT_EQ(Window::open("test", 320, 200, error), nullptr);
    EXPECT_EQ(error, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set");

    environment.set("SDL_VIDEODRIVER", "dummy");
    // Emptied so that, should the second opening fail, the message printed is not the first one's.
    // The window made there closes at the end of the statement.
    error.clear();
    EXPECT_NE(Window::open("test", 320, 200, error), nullptr) << error;
}

namespace {

// The pictures the window shows, as the dummy driver saves each one it is handed (a BMP file a picture), in a
// folder of their own that is the working folder meanwhile.
class ShownPictures {
public:
    // The driver writes its files into the working folder, hence the change of folder. The object
    // has to exist before the pictures to be counted are shown; the window may already be open.
    explicit ShownPictures(testsupport::ScopedEnvironment& environment) {
        std::string pattern = (std::filesystem::temp_directory_path() / "shown-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a buffer it may change and not a
        // literal.
        m_folder = ::mkdtemp(pattern.data());
        m_was = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
        environment.set("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1");
    }
    ~ShownPictures() {
        // Goes back first, so that the process is not left standing in a folder that no longer
        // exists.
        std::filesystem::current_path(m_was);
        std::filesystem::remove_all(m_folder);
    }
    // A copy would remove the same folder a second time, or while the other object still uses it.
    ShownPictures(const ShownPictures&) = delete;
    ShownPictures& operator=(const ShownPictures&) = delete;

    [[nodiscard]] std::size_t count() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_folder), {}));
    }
    // 0xRRGGBB at a point of the last picture shown.
    [[nodiscard]] std::uint32_t lastAt(int x, int y) const {
        // Folder iteration has no set order, so the names are sorted; this relies on the driver
        // naming its files so that the newest sorts last.
        std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(m_folder), {});
        std::sort(files.begin(), files.end());
        SDL_Surface* saved = files.empty() ? nullptr : SDL_LoadBMP(files.back().c_str());
        // Brought to one 32-bit layout, whatever depth the file was saved with, so that pixels can
        // be read as whole numbers.
        SDL_Surface* plain = saved != nullptr ? SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        // Stays when there is no picture, it cannot be read or the point lies beyond its right or
        // lower edge. It cannot be mistaken for a colour, since real ones have their top byte
        // cleared.
        std::uint32_t colour = 0xFFFFFFFFu;
        if (plain != nullptr && x < plain->w && y < plain->h) {
            // The pitch is in bytes and a pixel takes four: with a pitch of 1280, the point 5,5 is
            // at 5 * 1280 / 4 + 5 = 1605.
            colour = static_cast<const std::uint32_t*>(plain->pixels)[y * plain->pitch / 4 + x] & 0xFFFFFFu;
        }
        // SDL_FreeSurface accepts null, so the failed cases need no branch of their own.
        SDL_FreeSurface(plain);
        SDL_FreeSurface(saved);
        return colour;
    }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_was;
};

// A still stage in the window: a text, an avatar and a page that has no picture yet.
struct StillScene {
    explicit StillScene(platform::MainLoop& loop) : stage(loop), page(stage) {
        stage.setScaleMode(platform::display::StageScaleMode::NO_SCALE);
        stage.setSize(320, 200);
        text->setTextColor(0xFF0000);
        // Keeps the text clear of the avatar in the top left corner. It has no characters yet, so
        // there is nothing of it to see until a change sets some.
        text->setY(100);
        avatar->graphics().beginFill(0x0000FF);
        avatar->graphics().drawRect(0, 0, 20, 20);
        stage.addChild(text);
        stage.addChild(avatar);
    }

    // A page over the right of the stage.
    class Page : public platform::display::StageOverlay {
    public:
        // The page adds itself to the stage by reference and takes itself off when destroyed, so
        // the stage has to outlive it and the page must not be copied.
        explicit Page(platform::display::Stage& stage) : m_stage(stage) { stage.addOverlay(*this); }
        ~Page() { m_stage.removeOverlay(*this); }
        Page(const Page&) = delete;
        Page& operator=(const Page&) = delete;
        // Null until a change fills in the picture: the page covers its port from the start but
        // has nothing to show there.
        std::shared_ptr<const platform::display::BitmapData> picture() override { return shown; }
        [[nodiscard]] const platform::geom::Rectangle& viewPort() const override { return m_port; }
        std::shared_ptr<platform::display::BitmapData> shown;

    private:
        platform::display::Stage& m_stage;
        platform::geom::Rectangle m_port{200, 0, 120, 90};
    };

    // The stage comes before the page, as the page's constructor uses it and its destructor, which
    // runs first, does so again.
    platform::display::Stage stage;
    Page page;
    std::shared_ptr<platform::text::TextField> text = std::make_shared<platform::text::TextField>();
    std::shared_ptr<platform::display::Sprite> avatar = std::make_shared<platform::display::Sprite>();
};

// One case of the test below. The name becomes the ending of the test's own name, so it has to be
// unique and made of letters, digits and underscores.
struct StillSpellEnd {
    std::string name;
    // What changes; the point where it shows, with its colour then.
    std::function<void(StillScene&)> change;
    // The stage is unscaled and as large as the window, so a point is the same in both.
    int x;
    int y;
    std::uint32_t colour;
};

class WindowStillSpellTest : public WindowTest, public testing::WithParamInterface<StillSpellEnd> {};

} // namespace

TEST_P(WindowStillSpellTest, AChangeAfterALongStillSpellReachesTheWindowInTheNextFrame) {
    testsupport::ScopedVirtualClock clock;
    ShownPictures shown(environment);
    platform::MainLoop loop;
    StillScene scene(loop);
    window->poll();
    platform::app::StageRunner runner(scene.stage, loop, window.get());
    runner.run(2);
    // How many pictures the start takes is left open; what follows is measured against this count.
    const std::size_t first = shown.count();
    ASSERT_GE(first, 1U);
    EXPECT_EQ(shown.lastAt(5, 5), 0x0000FFu);
    // A still scene is shown once, however long it stays.
    EXPECT_EQ(runner.run(300).frames, 300);
    // All 300 frames ran, yet no picture was added: frames without a change are not handed to the
    // driver.
    EXPECT_EQ(shown.count(), first);

    const StillSpellEnd& end = GetParam();
    end.change(scene);
    runner.run(1);
    // Exactly one more: the change shows in the very next frame, and not twice.
    EXPECT_EQ(shown.count(), first + 1);
    EXPECT_EQ(shown.lastAt(end.x, end.y), end.colour);
}

// The points are chosen to tell old from new. The avatar, 20 wide, covers 40 to 59 after its move,
// so 45,5 was bare before; 250,40 lies inside the page's port, which starts at 200,0. The exposed
// window changes nothing on the stage, so its colour is the old one and the count of pictures is
// what proves the redraw.
INSTANTIATE_TEST_SUITE_P(
    Changes, WindowStillSpellTest,
    testing::Values(StillSpellEnd{"text_shown",
                                  [](StillScene& s) { s.text->setText("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"); }, 6,
                                  110, 0xFF0000},
                    StillSpellEnd{"avatar_moved", [](StillScene& s) { s.avatar->setX(40); }, 45, 5, 0x0000FF},
                    StillSpellEnd{"page_first_picture",
                                  [](StillScene& s) {
                                      s.page.shown = platform::display::BitmapData::create(120, 90, false, 0xFF00FF00u);
                                  },
                                  250, 40, 0x00FF00},
                    StillSpellEnd{"window_exposed",
                                  [](StillScene&) {
                                      SDL_Event event{};
                                      event.type = SDL_WINDOWEVENT;
                                      event.window.event = SDL_WINDOWEVENT_EXPOSED;
                                      SDL_PushEvent(&event);
                                  },
                                  5, 5, 0x0000FF}),
    [](const testing::TestParamInfo<StillSpellEnd>& info) { return info.param.name; });

// A picture that changed in part is shown with that part anew and the rest as before, scaled or not.
TEST_F(WindowTest, APictureChangedInPartShowsThatPartAnew) {
    struct Case {
        std::string_view scaleMode;
        int width;
        int height;
        // A window point inside the changed part, one outside.
        int insideX, insideY, outsideX, outsideY;
    };
    // The changed part covers 10 to 29 both ways. Unscaled, 15,15 is inside it. The smaller
    // picture is shown at scale 2, where the part covers 20 to 59: the window point 30,30 is the
    // picture's 15,15, and 100,100 is its 50,50, outside.
    for (const Case& shown : {Case{platform::display::StageScaleMode::NO_SCALE, 320, 200, 15, 15, 100, 100},
                              Case{platform::display::StageScaleMode::SHOW_ALL, 160, 100, 30, 30, 100, 100}}) {
        SCOPED_TRACE(std::string(shown.scaleMode));
        // Made anew for each case, so that the last picture read belongs to this case.
        ShownPictures pictures(environment);
        const auto picture = platform::display::BitmapData::create(shown.width, shown.height, false, 0xFF404040u);
        ASSERT_TRUE(window->present(*picture, shown.scaleMode, "", picture->rect()));
        const platform::geom::Rectangle part{10, 10, 20, 20};
        picture->fillRect(part, 0xFFFF0000u);
        // Told of nothing new, the window shows nothing again.
        EXPECT_FALSE(window->present(*picture, shown.scaleMode, "", {}));
        const std::size_t before = pictures.count();
        ASSERT_TRUE(window->present(*picture, shown.scaleMode, "", part));
        EXPECT_EQ(pictures.count(), before + 1);
        EXPECT_EQ(pictures.lastAt(shown.insideX, shown.insideY), 0xFF0000u);
        // The saved file holds the whole window, so this catches an update that spoils or blanks
        // what lies around the part.
        EXPECT_EQ(pictures.lastAt(shown.outsideX, shown.outsideY), 0x404040u);
    }
}

// A change the window could not show (it had no surface that frame) is not lost: the next picture is shown whole.
TEST_F(WindowTest, AChangeTheWindowCouldNotShowIsShownWithTheNextPicture) {
    ShownPictures pictures(environment);
    // The only window open is this test's.
    SDL_Window* sdlWindow = nullptr;
    // SDL numbers windows upwards from 1, and windows of earlier tests may have used up the low
    // numbers, so the ids are tried in turn.
    for (Uint32 id = 1; id < 100000 && sdlWindow == nullptr; ++id) {
        sdlWindow = SDL_GetWindowFromID(id);
    }
    ASSERT_NE(sdlWindow, nullptr);
    const auto picture = platform::display::BitmapData::create(320, 200, false, 0xFF404040u);
    ASSERT_TRUE(window->present(*picture, platform::display::StageScaleMode::NO_SCALE, "", picture->rect()));
    const platform::geom::Rectangle part{10, 10, 20, 20};
    picture->fillRect(part, 0xFFFF0000u);
    // A surface too wide for SDL to make.
    SDL_SetWindowSize(sdlWindow, 600000000, 10);
    // The change is reported here once, and the call fails.
    EXPECT_FALSE(window->present(*picture, platform::display::StageScaleMode::NO_SCALE, "", part));
    SDL_SetWindowSize(sdlWindow, 320, 200);
    // Counted after the failed call, so that just the next one is measured.
    const std::size_t before = pictures.count();
    // An empty rectangle would normally show nothing and return false. Here it returns true,
    // because the window still owes the picture it failed to show; the red at 15,15 proves that
    // the missed part is in it.
    EXPECT_TRUE(window->present(*picture, platform::display::StageScaleMode::NO_SCALE, "", {}));
    EXPECT_EQ(pictures.count(), before + 1);
    EXPECT_EQ(pictures.lastAt(15, 15), 0xFF0000u);
}
