/*
 * Sends pointer and key events through a real stage and checks what the input system shows after
 * each engine update. Events between two updates change what the system has recorded; the update
 * then copies press and on-scene state to the shared pointer data, converts the mouse position and
 * checks the key bindings. The rig wires stage, engine and system together and turns a script of
 * steps into one short string per frame. Events therefore have to be sent before the frame that
 * should show them.
 */
#include "quorvent/standard/input/InputSystem.h"

#include "platform/MainLoop.h"
#include "platform/app/PointerInput.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/ui/Mouse.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/input/components/KeyboardInput.h"
#include "quorvent/standard/input/components/KeyboardMultiInput.h"
#include "support/RecordingLog.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using quorvent::standard::input::InputSystem;
using quorvent::standard::input::components::KeyboardInput;
using quorvent::standard::input::components::KeyboardMultiInput;
using quorvent::standard::input::utils::KeyPoll;
using quorvent::standard::input::utils::PointerData;
using quorvent::standard::input::utils::ScenePointer;

namespace {

using Frames = std::vector<std::string>;

// A stage with a 200 x 200 scene container at (0, 0) holding a 50 x 50 "piece" at (100, 100), and beside
// it another 200 x 200 sprite at (300, 0). Nothing lies under (250, 250) but the stage.
struct Rig {
    Rig() {
        for (const auto& [sprite, x, side] :
             {std::tuple{scene, 0.0, 200.0}, std::tuple{other, 300.0, 200.0}, std::tuple{piece, 100.0, 50.0}}) {
            // The filled squares give the sprites an area that the pointer can hit.
            sprite->graphics().beginFill(0x808080);
            sprite->graphics().drawRect(0, 0, side, side);
            sprite->setX(x);
            sprite->setY(sprite == piece ? 100.0 : 0.0);
        }
        // As a child of the scene, the piece passes its events up to it, so pointing at the piece
        // still counts as being on the scene.
        scene->addChild(piece);
        stage->addChild(scene);
        stage->addChild(other);
        engine.addSystem(system, 0);
    }

    // The gap before a frame, then the engine's update: "P" or "-" for the press, "S" or "-" for on-scene.
    std::string frame() {
        // The loop runs first, so that whatever it has due in the gap is done before the update
        // reads the state.
        loop.runFrame();
        engine.update(0.016);
        return std::string(pointer->data->press ? "P" : "-") + (pointer->isOnScene ? "S" : "-");
    }

    // Runs steps such as "down 50 50", "up 60 60", "move 5 5", "leave", "wait 8" (milliseconds), "pause",
    // "resume" and "frame"; gives what each frame saw.
    Frames play(const std::vector<std::string>& steps) {
        Frames seen;
        for (const std::string& step : steps) {
            std::istringstream words(step);
            std::string verb;
            // Verbs without numbers leave both at 0, since reading past the end of the step stores
            // nothing else. "wait 8" fills x alone, which then holds the milliseconds.
            double x = 0;
            double y = 0;
            words >> verb >> x >> y;
            if (verb == "down") {
                input.press(x, y);
            } else if (verb == "up") {
                input.release(x, y);
            } else if (verb == "move") {
                input.move(x, y);
            } else if (verb == "leave") {
                input.leave();
            } else if (verb == "wait") {
                clock->advance(x);
            } else if (verb == "pause") {
                system.pause();
            } else if (verb == "resume") {
                system.resume();
            } else if (verb == "frame") {
                seen.push_back(frame());
            } else {
                // A misspelt step fails the test but does not stop the script, so the later frames
                // are still compared.
                ADD_FAILURE() << "unknown step " << step;
            }
        }
        return seen;
    }

    // Members are built in this order, and it matters: the virtual clock is in place before the
    // loop, the stage needs the loop, the system needs the pointer and scene, and the input needs
    // the stage. They are destroyed in reverse.
    testsupport::ScopedVirtualClock clock;
    platform::MainLoop loop;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop);
    std::shared_ptr<platform::display::Sprite> scene = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<platform::display::Sprite> piece = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<platform::display::Sprite> other = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<ScenePointer> pointer = std::make_shared<ScenePointer>(std::make_shared<PointerData>());
    quorvent::core::Engine engine;
    InputSystem system{pointer, std::make_shared<KeyPoll>(), scene};
    platform::app::PointerInput input{*stage};
};

// Inheriting the rig lets test bodies use its members directly. The table of frames below makes
// its own rigs instead, one for each case.
class InputSystemTest : public testing::Test, protected Rig {};

} // namespace

// The rows pin down when a release takes effect. If an earlier frame has seen the press, the
// release shows in the very next frame. If press and release fall in the same gap, the next frame
// still shows "P" and the one after it "-", so that a quick click is not lost. A new press
// straight after such a click must survive the click's delayed release.
TEST(InputSystemFramesTest, ThePointerStateOfEachFrameIsTheLastOneBeforeIt) {
    // A row needs one entry in frames for each "frame" step, as play() records a string there and
    // nowhere else.
    const struct {
        const char* what;
        std::vector<std::string> steps;
        Frames frames;
    } cases[] = {
        {"before any pointer event: on the scene, not pressed", {"frame", "frame"}, {"-S", "-S"}},
        {"pressed between two frames, released in the middle of a later gap: seen pressed until then",
         {"frame", "wait 8", "down 50 50", "wait 8", "frame", "wait 16", "frame", "wait 8", "up 60 60", "wait 8",
          "frame", "wait 16", "frame"},
         {"-S", "PS", "PS", "-S", "-S"}},
        {"a release just before a frame, the press seen by the frame before: that frame sees the release",
         {"down 50 50", "frame", "wait 16", "up 60 60", "frame", "wait 16", "frame"},
         {"PS", "-S", "-S"}},
        {"down, up and click in one gap: pressed for the frame after it",
         {"down 50 50", "up 50 50", "frame", "wait 2", "frame"},
         {"PS", "-S"}},
        {"down, up and click in one gap, the frame held up after it (a busy machine): the frame still sees the press",
         {"down 50 50", "up 50 50", "wait 2", "frame", "wait 16", "frame"},
         {"PS", "-S"}},
        {"a press right after a quick click is not ended by the click's release",
         {"down 50 50", "up 50 50", "frame", "down 50 50", "wait 16", "frame", "wait 16", "frame"},
         {"PS", "PS", "PS"}},
        {"released over another object: neither pressed nor on the scene",
         {"down 50 50", "frame", "up 350 50", "wait 8", "frame"},
         {"PS", "--"}},
        {"released over the bare stage: neither pressed nor on the scene",
         {"down 50 50", "frame", "up 250 250", "wait 8", "frame"},
         {"PS", "--"}},
        {"released over the scene's own piece after pressing the scene: a plain click",
         {"down 50 50", "frame", "up 120 120", "wait 8", "frame"},
         {"PS", "-S"}},
        {"from the scene onto its piece and back: on the scene all along",
         {"move 50 50", "move 120 120", "frame", "move 50 50", "frame"},
         {"-S", "-S"}},
        {"the pointer leaving the stage leaves the scene", {"move 50 50", "frame", "leave", "frame"}, {"-S", "--"}},
        {"moving off the scene and back", {"move 50 50", "move 350 50", "frame", "move 50 50", "frame"}, {"--", "-S"}},
        {"first seen off the scene: counted on it until it has been over it and left",
         {"move 350 50", "frame", "move 50 50", "move 250 250", "frame"},
         {"-S", "--"}},
        {"paused, the system keeps the last state; resumed, it shows the events it heard meanwhile",
         {"frame", "pause", "down 50 50", "frame", "resume", "frame"},
         {"-S", "-S", "PS"}},
    };
    for (const auto& c : cases) {
        // A fresh rig per row, so that no press, position or clock time carries over from the row
        // before.
        Rig rig;
        EXPECT_EQ(rig.play(c.steps), c.frames) << c.what;
    }
}

// The click handler works both ways. With a press recorded, the click clears it and the frame
// shows "-S"; with none recorded, the next click counts as a press and the frame shows "PS". The
// handlers are called directly, so no stage event interferes.
TEST_F(InputSystemTest, AClickWhileAPressIsRecordedActsAsARelease) {
    system.onPointerPress();
    system.OnMouseClickHack();
    EXPECT_EQ(frame(), "-S");
    system.OnMouseClickHack();
    EXPECT_EQ(frame(), "PS");
}

TEST_F(InputSystemTest, ADeviceCursorIsTakenOnceWhenThePointerIsMade) {
    EXPECT_EQ(PointerData().hasCursor, platform::ui::Mouse::supportsCursor());
    // A new pointer starts off the scene, although the system reports it as on the scene from its
    // first update. Given null, it makes its own data.
    EXPECT_FALSE(ScenePointer(nullptr).isOnScene);
    EXPECT_NE(ScenePointer(nullptr).data, nullptr);
}

TEST_F(InputSystemTest, ThePointerIsConvertedThroughTheCameraOrTheContainersPlacement) {
    scene->setX(10);
    scene->setY(20);
    scene->setScaleX(2);
    scene->setScaleY(2);
    // The mouse is placed in stage coordinates: the container's point (40, 60) is scaled by 2 and
    // shifted by (10, 20), which gives (90, 140). No event is sent, so the update itself has to
    // read the mouse position.
    platform::ui::Mouse::setPosition(scene->localToGlobal({40, 60}));
    frame();
    EXPECT_DOUBLE_EQ(pointer->data->x, 30);
    EXPECT_DOUBLE_EQ(pointer->data->y, 50);

    // Back to no shift and no scale, so that the container's placement adds nothing to the camera
    // sums below.
    scene->setMatrix({});
    system.camera = std::make_shared<quorvent::standard::camera::Camera>();
    system.camera->setSize(800, 600);
    // The limits come before the zoom, which puts the 2 inside their range.
    system.camera->setZoomScaleLimits(0.5, 4);
    system.camera->setZoomScale(2, true);
    system.camera->setPosition(100, 50, true);
    // Checked first because the results below are built on this position.
    ASSERT_DOUBLE_EQ(system.camera->getPosition().x, 100);
    platform::ui::Mouse::setPosition({300, 200});
    frame();
    // Divided by the zoom, then moved by the camera position: 300 / 2 + 100 = 250 and 200 / 2 + 50
    // = 150.
    EXPECT_DOUBLE_EQ(pointer->data->x, 250);
    EXPECT_DOUBLE_EQ(pointer->data->y, 150);

    // The texture scale divides first, then the zoom; off the scene the position is still converted.
    system.camera->textureRenderScale = 0.5;
    // The pointer has to be over the scene once before moving away counts as leaving it; without
    // this step the frame would still show "S".
    input.move(50, 50);
    input.move(300, 250);
    EXPECT_EQ(frame(), "--");
    // 300 / 0.5 / 2 + 100 = 400, and 250 / 0.5 / 2 + 50 = 300.
    EXPECT_DOUBLE_EQ(pointer->data->x, 400);
    EXPECT_DOUBLE_EQ(pointer->data->y, 300);
}

TEST_F(InputSystemTest, OutOfTheEngineTheSystemHearsNoPointer) {
    engine.removeSystem(system);
    EXPECT_FALSE(scene->hasEventListener(platform::events::MouseEvent::MOUSE_DOWN));
    EXPECT_FALSE(scene->hasEventListener(platform::events::MouseEvent::RELEASE_OUTSIDE));
    EXPECT_FALSE(stage->hasEventListener(platform::events::Event::MOUSE_LEAVE));
    // Sent while nothing listens, so neither event may show up once the system is back in the
    // engine.
    input.press(50, 50);
    input.leave();
    engine.addSystem(system, 0);
    EXPECT_EQ(frame(), "-S");
    input.press(50, 50);
    input.leave();
    // Leaving the stage ends the on-scene state but not the press, which is still waiting for its
    // release.
    EXPECT_EQ(frame(), "P-");
}

// Touches sent to the scene container in their touch forms, from a child of it as a touch screen would.
TEST_F(InputSystemTest, ListenTouchHearsTheTouchFormsUntilUnlistenTouch) {
    using platform::events::TouchEvent;
    const auto touch = [this](std::string_view type) {
        // Dispatched on the piece and not on the scene, so the scene hears it only because touch
        // events bubble.
        TouchEvent event(type);
        piece->dispatchEvent(event);
    };
    touch(TouchEvent::TOUCH_BEGIN);
    EXPECT_EQ(frame(), "-S");
    system.listenTouch();
    touch(TouchEvent::TOUCH_BEGIN);
    EXPECT_EQ(frame(), "PS");
    touch(TouchEvent::TOUCH_OUT);
    // Moving out clears "S" alone; the press lasts until TOUCH_END.
    EXPECT_EQ(frame(), "P-");
    touch(TouchEvent::TOUCH_END);
    touch(TouchEvent::TOUCH_OVER);
    EXPECT_EQ(frame(), "-S");
    system.unlistenTouch();
    EXPECT_FALSE(scene->hasEventListener(TouchEvent::TOUCH_BEGIN));
    touch(TouchEvent::TOUCH_BEGIN);
    EXPECT_EQ(frame(), "-S");
    // The mouse set stays as it was.
    EXPECT_TRUE(scene->hasEventListener(platform::events::MouseEvent::MOUSE_DOWN));
}

TEST_F(InputSystemTest, EveryKeyBindingIsCheckedEachFrameTheMultipleOnesNewestFirst) {
    std::vector<std::string> calls;
    const auto binding = [&calls](const std::string& name) {
        // The name is captured by value, since the binding is called long after this function has
        // returned. The list is captured by reference and has to outlive the bindings' use.
        return KeyboardInput::create(68, [&calls, name] { calls.push_back(name); });
    };
    auto single = std::make_shared<quorvent::core::entity::Entity>("single");
    single->add(binding("single"));
    auto several = std::make_shared<quorvent::core::entity::Entity>("several");
    auto multi = std::make_shared<KeyboardMultiInput>();
    // "newer" is added last and is called first, as the expected order shows.
    multi->addInput(binding("older")).addInput(binding("newer"));
    several->add(multi);
    engine.addEntity(single);
    engine.addEntity(several);

    platform::events::KeyboardEvent down(platform::events::KeyboardEvent::KEY_DOWN, 68);
    stage->dispatchEvent(down);
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"single", "newer", "older"}));
}

TEST_F(InputSystemTest, WithoutASceneContainerTheSystemSaysSoAndStillRunsTheKeys) {
    // Made before the system, because the message is logged while the system is being constructed.
    testsupport::RecordingLog log;
    // No key poll is given either, yet a key press is heard below, so the system has to provide
    // its own.
    auto blind = std::make_shared<InputSystem>(nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.contains("error", "Input system without a scene container: the pointer is never heard"));
    int presses = 0;
    auto keys = std::make_shared<quorvent::core::entity::Entity>("keys");
    keys->add(KeyboardInput::create(68, [&presses] { ++presses; }));
    // The rig's own system is taken out, so that the press counted comes from the one without a
    // scene.
    engine.removeSystem(system);
    engine.addSystem(*blind, 0);
    engine.addEntity(keys);
    input.press(50, 50);
    platform::events::KeyboardEvent down(platform::events::KeyboardEvent::KEY_DOWN, 68);
    stage->dispatchEvent(down);
    engine.update(0.016);
    EXPECT_EQ(presses, 1);
    // The engine was handed a reference and outlives this local system, so the system has to be
    // taken out before the test ends.
    engine.removeSystem(*blind);
}
