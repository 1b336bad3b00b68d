// The scene and avatar actions in the sample game, once its avatar stands in the first scene.
#include "game/Application.h"
#include "game/scenarioScript/action/scene/AvatarGoToScene.h"
#include "game/scenarioScript/action/scene/MoveAvatar.h"
#include "game/scenarioScript/action/scene/SetCameraZoom.h"
#include "game/scenarioScript/action/scene/SetClickable.h"
#include "game/scenarioScript/action/scene/ShowAvatar.h"
#include "game/scenarioScript/action/scene/ShowEntities.h"
#include "game/scenarioScript/action/scene/TeleportEntity.h"
#include "game/util/SkerrowinTracker.h"
#include "platform/MainLoop.h"
#include "platform/app/ScriptMarks.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionPoint/PointValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/interaction/InteractionSystem.h"
#include "quorvent/standard/interaction/components/Interactive.h"
#include "quorvent/tools/math/Point.h"
#include "support/FakeTrackerPage.h"
#include "support/GameFixtures.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scenarioScript::action::scene {
namespace {

using quorvent::core::entity::Entity;
using quorvent::scripts::ScriptValue;
using quorvent::scripts::actions::Action;
using quorvent::scripts::functionBool::BoolValue;
using quorvent::scripts::functionString::StringValue;
using quorvent::standard::components::Position2d;
using quorvent::tools::math::Point;
using testsupport::scripts::boolValue;
using testsupport::scripts::made;
using testsupport::scripts::numberValue;
using testsupport::scripts::Step;
using testsupport::scripts::textValue;

// Wraps each name as a string value object, the form in which the entity actions get their lists
// here.
ScriptValue names(const std::vector<std::string>& entities) {
    ScriptValue::Array array;
    for (const std::string& name : entities) {
        array.emplace_back(textValue(name));
    }
    return array;
}

// The sample game played up to the moment its avatar stands at the gate's start.
class SceneActionsTest : public testing::Test {
protected:
    SceneActionsTest() {
        EXPECT_TRUE(app.frameUntil([this] { return app->playing(); }));
        // The camera is placed at the end of the next update.
        app.frame();
    }

    // Runs the action; the number of completions once it has had the frames it needed.
    int run(Action& action, int frames = 0) const {
        // Counts the completions that come within execute() and the given number of frames; with
        // the default of 0 the action has to complete at once. A result of 1 also rules out a
        // second completion in that span.
        int completions = 0;
        action.completed.add([&completions] { ++completions; });
        action.execute();
        for (int count = 0; count < frames; ++count) {
            app.frame();
        }
        // The handler refers to the local counter, so it must be gone before this method returns:
        // an action still under way could otherwise complete later and write to a variable that no
        // longer exists.
        action.completed.removeAll();
        return completions;
    }

    // Null when the engine holds no entity of that name, which the tests use to tell that the
    // avatar has left. Callers that go on to read a component need the entity to exist.
    [[nodiscard]] std::shared_ptr<Entity> entity(const std::string& name) const {
        return world().engine->getEntity(name);
    }
    [[nodiscard]] quorvent::iso::IsoEsm& world() const { return *app->skerrowinEngine; }
    // Returns a copy, so a position kept by a test stays as it was while the avatar walks on.
    [[nodiscard]] Point avatarAt() const { return *app->avatar->get<Position2d>()->coords; }
    [[nodiscard]] bool pointerEnabled() const { return world().interactionSystem->pointerEnabled; }

    testsupport::RecordingLog log;
    testsupport::game::ScopedApplication app{QUORVENT_CONTENT};
};

TEST_F(SceneActionsTest, GoingToAnotherSceneTakesTheAvatarToItsStartAndCompletesAfterTheChange) {
    // A name ending with the script file's line break reaches the scene without it.
    auto action = made<AvatarGoToScene>(textValue("Cellar\r\n"));
    int completions = 0;
    action->completed.add([&completions] { ++completions; });
    action->execute();
    // execute() only starts the change: the avatar is out of the engine at once, while the
    // completion needs frames.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(entity("Avatar"), nullptr) << "the avatar leaves the old scene first";
    ASSERT_TRUE(app.frameUntil([&completions] { return completions > 0; }));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(world().sceneSystem->currentScene()->name, "Cellar");
    EXPECT_TRUE(log.contains("info", "Scene loaded : Cellar"));
    // Pointers are compared, so the avatar and its camera target in the new scene have to be the
    // objects the application holds, not others of the same name.
    EXPECT_EQ(entity("Avatar"), app->avatar);
    EXPECT_EQ(entity("Avatar-cam-target"), app->avatarCamTarget);
    EXPECT_TRUE(avatarAt().equals(Point(200, 400))) << avatarAt().toString();
    // The cellar has no scale of its own: the zoom is 1 / the avatar's scale, which is 1.
    EXPECT_DOUBLE_EQ(world().cam->getZoomScale(), 1);
    EXPECT_DOUBLE_EQ(app->avatar->get<quorvent::iso::motion::components::Path>()->moveSpeed, 250);
    EXPECT_EQ(log.count("info", "Scene loaded : Cellar"), 1u);
}

// The scene entered is reported accessed to the learning platform, once the tracker is connected.
TEST_F(SceneActionsTest, TheSceneEnteredIsReportedAccessed) {
    testsupport::FakeTrackerPage page;
    app->tracker = std::make_shared<util::SkerrowinTracker>(page.loop);
    app->tracker->init();
    page.load();
    app->tracker->lazyConnect("access-7", "code-9", [](const nlohmann::ordered_json&, bool) {});
    page.answer("LoginSkerrowinCallback", "{}", true);
    page.answer("StartCallback", "{}", true);
    // Taken after the login and the start were answered, so the comparison covers just the calls
    // made by the scene change, which is expected to make exactly one.
    const std::size_t before = page.calls().size();
    auto action = made<AvatarGoToScene>(textValue("Cellar"));
    int completions = 0;
    action->completed.add([&completions] { ++completions; });
    action->execute();
    ASSERT_TRUE(app.frameUntil([&completions] { return completions > 0; }));
    const std::vector<std::string> calls(page.calls().begin() + static_cast<std::ptrdiff_t>(before),
                                         page.calls().end());
    EXPECT_EQ(calls, std::vector<std::string>{R"(ActionTrace("accessed", "accessible", "Cellar"))"});
    // The tracker works on the page's loop, which goes with the page.
    app->tracker = nullptr;
}

// A level that cannot be fetched, or a name that would lead out of the content, ends the action with an error.
TEST_F(SceneActionsTest, ASceneThatCannotBeLoadedEndsTheActionWithAnError) {
    struct Case {
        std::string scene;
        std::string error;
    };
    // The first name is well formed and fails in loading; the other two are refused for the path
    // they give. A refusal goes on with its reason after the bracket, so those expected texts are
    // just beginnings, searched for with mentions().
    const std::vector<Case> cases{
        {"Attic",
         "Scene \"Attic\" cannot be played: its level \"res/Attic.level\" could not be loaded. "
         "AvatarGoToScene finished."},
        {"../../etc/passwd",
         "Scene \"../../etc/passwd\" cannot be played: its level \"res/../../etc/passwd.level\" "
         "is refused ("},
        {"https://host/x",
         "Scene \"https://host/x\" cannot be played: its level \"res/https://host/x.level\" is "
         "refused ("},
    };
    for (const Case& test : cases) {
        auto action = made<AvatarGoToScene>(textValue(test.scene));
        // The 30 frames leave time for the failed load to be reported, and would show a second
        // completion.
        EXPECT_EQ(run(*action, 30), 1) << test.scene;
        EXPECT_TRUE(log.mentions("error", test.error)) << test.scene << "\n" << log.problems();
        // The avatar stays in the scene it was in.
        EXPECT_EQ(entity("Avatar"), app->avatar);
    }
    EXPECT_EQ(world().sceneSystem->currentScene()->name, "SecurityGate");
    // Counted over all three cases: had a failed change left the avatar outside the engine, the
    // next one could find nothing to remove and log this warning.
    EXPECT_EQ(log.count("warning", "Can't remove the entity \"Avatar\", it is not in this engine."), 0u);
}

TEST_F(SceneActionsTest, TheAvatarWalksUpToTheDestinationWithThePointerHeldUntilArrival) {
    // Both positions are copied before the action runs, as the expected destination is worked out
    // from where the avatar stood at the start.
    const Point start = avatarAt();
    const Point guard = *entity("guard")->get<Position2d>()->coords;
    auto action = made<MoveAvatar>(textValue("guard"));
    int completions = 0;
    action->completed.add([&completions] { ++completions; });
    action->execute();
    // 80 short of the guard's feet, on the avatar's side.
    Point offset = start;
    // These calls change offset in place. With the avatar at (200, 300) and the guard at (500,
    // 300), offset goes from (-300, 0) to (-1, 0) to (-80, 0), so the walk would end at (420,
    // 300).
    offset.subtract(guard).normalize().multiply(80);
    const auto path = app->avatar->get<quorvent::iso::motion::components::Path>();
    EXPECT_NEAR(path->getTargetX(), guard.x + offset.x, 1e-9);
    EXPECT_NEAR(path->getTargetY(), guard.y + offset.y, 1e-9);
    // The path is locked and the pointer is off from execute() on, before a frame has run.
    EXPECT_TRUE(path->locked);
    EXPECT_FALSE(pointerEnabled());
    ASSERT_TRUE(app.frameUntil([&completions] { return completions > 0; }));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(pointerEnabled());
    // A completion alone could come without a step taken; this shows that the avatar has moved, by
    // more than 100 along x.
    EXPECT_GT(avatarAt().x, start.x + 100);
}

TEST_F(SceneActionsTest, AnOnArriveActionRunsOnArrivalAndTheMoveCompletesWithIt) {
    // This step does not finish by itself, which keeps arrival and completion apart: the pointer
    // is given back on arrival, while the move goes on waiting until finish() is called.
    auto onArrive = std::make_shared<Step>("onArrive", false);
    auto action = made<MoveAvatar>(textValue("key"), onArrive);
    int completions = 0;
    action->completed.add([&completions] { ++completions; });
    action->execute();
    ASSERT_TRUE(app.frameUntil([&onArrive] { return onArrive->runs > 0; }));
    EXPECT_TRUE(pointerEnabled());
    EXPECT_EQ(completions, 0);
    onArrive->finish();
    EXPECT_EQ(completions, 1);
}

// Whatever ends the walk gives the pointer back: here the avatar leaving the engine before it arrives.
TEST_F(SceneActionsTest, TheAvatarTakenAwayMidWalkEndsTheMoveAndGivesThePointerBack) {
    auto action = made<MoveAvatar>(textValue("guard"));
    int completions = 0;
    action->completed.add([&completions] { ++completions; });
    action->execute();
    app.frame();
    // Makes sure the pointer is held in mid-walk; otherwise the last check would pass without
    // anything having been given back.
    ASSERT_FALSE(pointerEnabled());
    world().engine->removeEntity(app->avatar);
    // The move ends within removeEntity(), with no frame run after it.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(pointerEnabled());
}

TEST_F(SceneActionsTest, AMoveToNothingUsableEndsAtOnceWithItsError) {
    EXPECT_EQ(run(*made<MoveAvatar>(textValue("nobody"))), 1);
    EXPECT_TRUE(
        log.contains("error", "Can't find a destination entity named \"nobody\" in scene. MoveEntity finished."));
    EXPECT_TRUE(pointerEnabled());
    // Added to the engine so that the lookup by name succeeds and the missing position is what
    // ends the move.
    auto holder = std::make_shared<Entity>("holder");
    world().engine->addEntity(holder);
    EXPECT_EQ(run(*made<MoveAvatar>(textValue("holder"))), 1);
    EXPECT_TRUE(log.contains(
        "error", "Destination entity named \"holder\" doesn't have Position2d component. MoveEntity finished."));
    EXPECT_TRUE(pointerEnabled());
}

TEST_F(SceneActionsTest, ACameraZoomAboveZeroIsFixedAndAnyOtherIsIgnored) {
    auto& camera = *world().cam;
    EXPECT_EQ(run(*made<SetCameraZoom>(numberValue(1.5))), 1);
    EXPECT_DOUBLE_EQ(camera.getZoomScale(), 1.5);
    // The limits close in on the value given: scale, minimum and maximum are all 1.5, which leaves
    // no other zoom between them.
    EXPECT_DOUBLE_EQ(camera.getZoomMin(), 1.5);
    EXPECT_DOUBLE_EQ(camera.getZoomMax(), 1.5);
    struct Case {
        double zoom;
        std::string shown;
    };
    // NaN is a case of its own: ordered comparisons with it are false, so a check for zoom <= 0
    // would let it through, while one for zoom > 0 turns it away together with 0 and -2.
    for (const Case& test : {Case{0, "0"}, Case{-2, "-2"}, Case{std::numeric_limits<double>::quiet_NaN(), "NaN"}}) {
        EXPECT_EQ(run(*made<SetCameraZoom>(numberValue(test.zoom))), 1);
        EXPECT_TRUE(log.contains("info", "Camera can't use a zoom of \"" + test.shown + "\". SetCameraZoom ignored."))
            << test.shown;
        EXPECT_DOUBLE_EQ(camera.getZoomScale(), 1.5);
    }
}

// Each entity made clickable or shown raises its mark for a scripted play.
TEST_F(SceneActionsTest, EntitiesAreMadeClickableOrShownByNameAndUnknownOnesAreWarnedAbout) {
    std::vector<std::string> marks;
    // Listens for as long as this object lives. It is declared after marks and so is destroyed
    // before the list it writes to.
    const platform::app::ScriptMarks::Listening listening(
        [&marks](std::string_view mark) { marks.emplace_back(mark); });
    // The unknown name comes first, so the guard being disabled also shows that the list is
    // followed past it.
    EXPECT_EQ(run(*made<SetClickable>(names({"nobody", "guard"}), boolValue(false))), 1);
    EXPECT_FALSE(entity("guard")->get<quorvent::standard::interaction::components::Interactive>()->enable);
    EXPECT_TRUE(log.contains("warning", "Entity named \"nobody\" can not be found, ignoring."));
    // Without the flag: true.
    EXPECT_EQ(run(*made<SetClickable>(names({"guard", "start_pos"}))), 1);
    EXPECT_TRUE(entity("guard")->get<quorvent::standard::interaction::components::Interactive>()->enable);
    EXPECT_TRUE(
        log.contains("warning", "Entity named \"start_pos\" does not have an Interactive component, ignoring."));

    EXPECT_EQ(run(*made<ShowEntities>(names({"key", "start_pos"}), boolValue(false))), 1);
    EXPECT_FALSE(entity("key")->get<quorvent::standard::components::Display>()->visible);
    EXPECT_TRUE(log.contains("warning", "Entity named \"start_pos\" does not have a Display component, ignoring."));
    EXPECT_EQ(run(*made<ShowEntities>(names({"key"}))), 1);
    EXPECT_TRUE(entity("key")->get<quorvent::standard::components::Display>()->visible);
    // Four actions ran, but the two given false raised no mark, and neither did start_pos, which
    // lacks the components.
    EXPECT_EQ(marks, (std::vector<std::string>{"clickable:guard", "shown:key"}));
}

TEST_F(SceneActionsTest, TheAvatarIsHiddenAndShownWithTheCameraFollowingIt) {
    // Without a parameter the action means show, and the avatar is already there.
    EXPECT_EQ(run(*std::make_shared<ShowAvatar>()), 1);
    EXPECT_TRUE(log.contains("info", "Avatar is already shown, ShowAvatar ignored."));
    EXPECT_EQ(run(*made<ShowAvatar>(boolValue(false))), 1);
    // Hiding takes the avatar out of the engine, along with the camera's target. The application
    // keeps both objects, and showing puts the same ones back.
    EXPECT_EQ(entity("Avatar"), nullptr);
    EXPECT_EQ(entity("Avatar-cam-target"), nullptr);
    EXPECT_EQ(run(*made<ShowAvatar>(boolValue(false))), 1);
    EXPECT_TRUE(log.contains("info", "Avatar is already hidden, ShowAvatar ignored."));
    EXPECT_EQ(run(*made<ShowAvatar>(boolValue(true))), 1);
    EXPECT_EQ(entity("Avatar"), app->avatar);
    EXPECT_EQ(entity("Avatar-cam-target"), app->avatarCamTarget);
}

TEST_F(SceneActionsTest, AnEntityIsTeleportedToAPointOrToAnotherEntitysFeet) {
    const auto guard = entity("guard");
    auto point = std::make_shared<quorvent::scripts::functionPoint::PointValue>();
    point->setValue(Point(100, 200));
    EXPECT_EQ(run(*made<TeleportEntity>(textValue("guard"), point)), 1);
    EXPECT_TRUE(guard->get<Position2d>()->coords->equals(Point(100, 200)));
    const auto& params = *world().sceneSystem->currentScene()->params;
    // The depth has to move with the position: it is compared with what the scene's parameters
    // give for the same point.
    EXPECT_DOUBLE_EQ(guard->get<quorvent::iso::depth::components::IsoDepth>()->depth, params.findDepth(100, 200));

    // The avatar is animated: its feet are its position.
    EXPECT_EQ(run(*made<TeleportEntity>(textValue("guard"), textValue("Avatar"))), 1);
    EXPECT_TRUE(guard->get<Position2d>()->coords->equals(avatarAt()));

    // An unknown target does not cancel the teleport: the guard is still moved, to (0, 0), with a
    // warning. An unknown entity, further down, leaves nothing to move and is an error. The action
    // completes in both cases.
    EXPECT_EQ(run(*made<TeleportEntity>(textValue("guard"), textValue("nobody"))), 1);
    EXPECT_TRUE(guard->get<Position2d>()->coords->equals(Point(0, 0)));
    EXPECT_TRUE(log.contains("warning",
                             "Can't find a target entity named \"nobody\" in scene, using (0;0) as teleport coords."));

    EXPECT_EQ(run(*made<TeleportEntity>(textValue("nobody"), point)), 1);
    EXPECT_TRUE(log.contains("error", "Can't find an entity named \"nobody\" in scene."));
}

} // namespace
} // namespace scenarioScript::action::scene
