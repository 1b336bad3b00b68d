/*
 * Drives the interaction system one frame at a time and checks which entity it points at, what it
 * signals and in which order. Each step writes the pointer state into an object shared with the
 * system, then updates the engine; the fixture's listeners add the signals to one journal, which
 * the tests compare with the expected sequence. Later tests change the engine from inside a
 * signal, or while the system is taken out of it, to check that removed entities are let go. The
 * final test lets the input system write the pointer state instead.
 */
#include "quorvent/standard/interaction/InteractionSystem.h"

#include "platform/MainLoop.h"
#include "platform/app/PointerInput.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/ecma/NumberToString.h"
#include "platform/filters/GlowFilter.h"
#include "platform/geom/Rectangle.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/MouseCursor.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageFilters.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/input/InputSystem.h"
#include "quorvent/standard/input/utils/KeyPoll.h"
#include "quorvent/standard/interaction/components/GlowHighlight.h"
#include "quorvent/standard/interaction/components/Highlight.h"
#include "quorvent/standard/interaction/components/Interactive.h"
#include "quorvent/standard/interaction/components/PointerMovement.h"
#include "quorvent/tools/container/Pool.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::interaction {
namespace {

using components::GlowHighlight;
using components::Highlight;
using components::Interactive;
using components::PointerMovement;
using core::entity::Entity;
using iso::motion::components::Path;
using platform::ui::Mouse;
using platform::ui::MouseCursor;
using standard::components::Display;
using standard::components::Position2d;
using tools::container::Pool;

// A pointer position of one frame, in scene coordinates.
struct Step {
    double x;
    double y;
    // Whether the button or finger is down during this frame; a click takes a pressed step and
    // then an unpressed one.
    bool press;
    bool onScene = true;
};

// Where the pointer is over X (at the origin), over Y (to its right) or over no clickable entity.
constexpr Step overX{5, 5, false};
constexpr Step pressX{5, 5, true};
constexpr Step overY{105, 5, false};
constexpr Step pressY{105, 5, true};
// Lies between the two: X spans 0 to 10 and Y 100 to 110 on the x axis.
constexpr Step ground{50, 50, false};
constexpr Step pressGround{50, 50, true};
constexpr Step offScenePressed{-20, -20, true, false};
constexpr Step offScene{-20, -20, false, false};

// A 10 x 10 image, opaque but for its left `clearColumns` columns.
std::shared_ptr<Display::Image> square(int clearColumns = 0, double offsetX = 0, double offsetY = 0) {
    auto bitmap = platform::display::BitmapData::create(10, 10, true, 0xFF336699u);
    if (clearColumns > 0) {
        // Colour 0 has zero alpha, so these columns are fully transparent and must let a pick
        // through.
        bitmap->fillRect(platform::geom::Rectangle(0, 0, clearColumns, 10), 0);
    }
    return std::make_shared<Display::Image>(std::make_shared<display::img::ImageBitmap>(bitmap), offsetX, offsetY);
}

// An engine with the system at its place in the frame, the shared pointer it reads, and a journal of
// every signal the clickable entities, their highlights, the walkers and the system raise.
class InteractionSystemTest : public testing::Test {
protected:
    void SetUp() override {
        Pool::clear();
        Mouse::setCursor(MouseCursor::AUTO);
        pointer->isOnScene = true;
        restart(true);
    }
    void TearDown() override {
        // The system is declared after the engine and so destroyed before it; it is taken out here
        // while both still exist.
        engine.removeSystem(*system);
        Mouse::setCursor(MouseCursor::AUTO);
        Pool::clear();
    }

    // A new system in the engine, with a pointer of that kind, and nothing else.
    void restart(bool hasCursor) {
        // The engine was given a reference to the old system, so that one is taken out before the
        // assignment below destroys it. On the first call there is none yet.
        if (system != nullptr) {
            engine.removeSystem(*system);
        }
        engine.removeAllEntities();
        journal.clear();
        // The pointer object is kept across restarts; only its kind is switched.
        pointer->data->hasCursor = hasCursor;
        system = std::make_unique<InteractionSystem>(pointer);
        engine.addSystem(*system, 70);
        // A null node stands for a release that clicked no entity.
        system->clicked.add([this](nodes::InteractiveNode* node) {
            journal.push_back("clicked " + (node == nullptr ? std::string("null") : node->entity->name()));
        });
    }

    std::shared_ptr<Entity> addClickable(const std::string& name, double x, double y, std::int32_t renderIndex,
                                         std::shared_ptr<Display::Image> image = square()) {
        auto entity = std::make_shared<Entity>(name);
        auto interactive = std::make_shared<Interactive>();
        for (auto* signal : {&interactive->over, &interactive->out, &interactive->press, &interactive->released,
                             &interactive->click}) {
            // Picks the label by comparing addresses. The listener below may copy the pointer, as
            // string literals live for the whole program.
            const char* what = signal == &interactive->over       ? " over"
                               : signal == &interactive->out      ? " out"
                               : signal == &interactive->press    ? " press"
                               : signal == &interactive->released ? " released"
                                                                  : " click";
            // The name is the one the signal passes, not a captured one, so the journal also
            // checks whom the signal reports.
            signal->add([this, what](const std::string& who) { journal.push_back(who + what); });
        }
        auto highlight = std::make_shared<Highlight>([this, name](Display&) { journal.push_back(name + " lit"); },
                                                     [this, name](Display&) { journal.push_back(name + " unlit"); });
        auto display = Pool::get<Display>();
        display->init(std::move(image));
        // Among overlapping entities the one with the higher index is on top and is picked first.
        display->renderIndex = renderIndex;
        // The entity gets all its components before it joins the engine, so it is complete when
        // node lists first see it.
        entity->add(std::make_shared<Position2d>(x, y, 0)).add(interactive).add(highlight).add(display);
        engine.addEntity(entity);
        return entity;
    }

    std::shared_ptr<Path> addWalker(const std::string& name) {
        auto path = std::make_shared<Path>(150);
        // Captures the raw address: a shared pointer held by the path's own signal would be a
        // cycle and keep the path alive for ever.
        path->changed.add([this, name, raw = path.get()] {
            journal.push_back(name + " walks to " + platform::ecma::numberToString(raw->getTargetX()) + "," +
                              platform::ecma::numberToString(raw->getTargetY()));
        });
        auto entity = std::make_shared<Entity>(name);
        entity->add(path).add(std::make_shared<PointerMovement>());
        engine.addEntity(entity);
        return path;
    }

    void frame(const Step& step) {
        // No input system runs in frames made by this helper, so what is written here is just what
        // the interaction system reads during the update.
        pointer->isOnScene = step.onScene;
        pointer->data->x = step.x;
        pointer->data->y = step.y;
        pointer->data->press = step.press;
        engine.update(0.016);
    }

    void frames(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            frame(step);
        }
    }

    std::string pointedName() const {
        auto* node = system->getPointedNode();
        return node == nullptr ? "none" : node->entity->name();
    }

    core::Engine engine;
    std::shared_ptr<input::utils::ScenePointer> pointer =
        std::make_shared<input::utils::ScenePointer>(std::make_shared<input::utils::PointerData>());
    std::unique_ptr<InteractionSystem> system;
    std::vector<std::string> journal;
};

struct Sequence {
    std::string_view action;
    bool hasCursor;
    std::vector<Step> steps;
    // From all sources together, so the order between entity, highlight, walker and system signals
    // is checked too.
    std::vector<std::string> signals;
};

TEST_F(InteractionSystemTest, PointerActionsRaiseTheirSignalsInOrder) {
    // When the pointed entity changes, the old one is told before the new one. A release goes to
    // the entity pointed at before that frame: X still gets it if the pointer jumps to the ground
    // in the releasing frame, but not if a pressed frame on the ground came between. A click also
    // needs press and release on the same entity; without one, the walkers go to the release point
    // and the system signals null. A press carried off the scene and ended there raises neither.
    const std::vector<Sequence> sequences = {
        {"moves onto X", true, {ground, overX}, {"X over", "X lit"}},
        {"presses and releases on X",
         true,
         {overX, pressX, overX},
         {"X over", "X lit", "X press", "X click", "X released", "clicked X"}},
        {"moves from X to Y", true, {overX, overY}, {"X over", "X lit", "X out", "X unlit", "Y over", "Y lit"}},
        {"presses on X, drags to Y, releases",
         true,
         {overX, pressX, pressY, overY},
         {"X over", "X lit", "X press", "X out", "X unlit", "Y over", "Y lit", "Y released", "avatar walks to 105,5",
          "clicked null"}},
        {"presses on X, drags to the ground, releases",
         true,
         {overX, pressX, pressGround, ground},
         {"X over", "X lit", "X press", "X out", "X unlit", "avatar walks to 50,50", "clicked null"}},
        {"presses on X, leaves it and releases within one frame",
         true,
         {overX, pressX, ground},
         {"X over", "X lit", "X press", "X out", "X unlit", "X released", "avatar walks to 50,50", "clicked null"}},
        {"presses and releases on the ground",
         true,
         {ground, pressGround, ground},
         {"avatar walks to 50,50", "clicked null"}},
        {"leaves the scene while over X", true, {overX, offScene}, {"X over", "X lit", "X out", "X unlit"}},
        {"presses on X, leaves the scene and releases outside",
         true,
         {overX, pressX, offScenePressed, offScene, ground},
         {"X over", "X lit", "X press", "X out", "X unlit"}},
        {"a press begun off the scene is no press on coming back",
         true,
         {offScenePressed, pressX},
         {"X over", "X lit"}},
        {"touches X", false, {pressX}, {"X over", "X lit", "X press"}},
        {"touches X and lifts",
         false,
         {pressX, overX},
         {"X over", "X lit", "X press", "X click", "X released", "clicked X", "X out", "X unlit"}},
        {"touches X, slides to Y, lifts",
         false,
         {pressX, pressY, overY},
         {"X over", "X lit", "X press", "X out", "X unlit", "Y over", "Y lit", "Y released", "avatar walks to 105,5",
          "clicked null", "Y out", "Y unlit"}},
        {"touches and lifts on the ground", false, {pressGround, ground}, {"avatar walks to 50,50", "clicked null"}},
        {"a finger that is not down picks nothing", false, {overX, overY}, {}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.action);
        // A fresh system carries no pointed entity or held press over from the sequence before.
        // Without a cursor it picks only while the finger is down, so a lift first finishes the
        // click and then leaves the entity in the same frame: X click, X released, clicked X, X
        // out, X unlit.
        restart(sequence.hasCursor);
        addClickable("X", 0, 0, 1);
        addClickable("Y", 100, 0, 2);
        addWalker("avatar");
        // Drops whatever the setup recorded, so that only signals raised by the steps count.
        journal.clear();
        frames(sequence.steps);
        EXPECT_EQ(journal, sequence.signals);
    }
}

TEST_F(InteractionSystemTest, TheCursorFollowsTheChangeOfPointedEntityOneFrameLater) {
    addClickable("X", 0, 0, 1);
    // Frame 0 finds X but still shows AUTO, and frame 1 shows BUTTON. Frame 2 leaves X with BUTTON
    // still set, and frame 3 resets it. Frame 4 finds X again, yet frame 5 shows AUTO instead of a
    // late BUTTON, because the pointer is off the scene by then.
    const std::vector<std::pair<Step, std::string_view>> steps = {
        {overX, MouseCursor::AUTO},  {overX, MouseCursor::BUTTON}, {ground, MouseCursor::BUTTON},
        {ground, MouseCursor::AUTO}, {overX, MouseCursor::AUTO},   {offScene, MouseCursor::AUTO}};
    int index = 0;
    for (const auto& [step, cursor] : steps) {
        frame(step);
        EXPECT_EQ(Mouse::cursor(), cursor) << "frame " << index++;
    }
}

TEST_F(InteractionSystemTest, ATouchScreenLeavesTheCursorAlone) {
    pointer->data->hasCursor = false;
    addClickable("X", 0, 0, 1);
    // A value the system would not set by itself, so any write to the cursor would show.
    Mouse::setCursor(MouseCursor::IBEAM);
    frames({pressX, pressX, overX});
    EXPECT_EQ(Mouse::cursor(), MouseCursor::IBEAM);
}

TEST_F(InteractionSystemTest, WithThePointerDisabledNothingIsPickedAndTheCursorIsResetEveryFrame) {
    addClickable("X", 0, 0, 1);
    addWalker("avatar");
    system->pointerEnabled = false;
    for (const Step& step : {overX, pressX, overX, pressGround, ground}) {
        // Set again before each step, so that every frame has to do the reset and not just the
        // first. The press and release on the ground must not send the walker off either.
        Mouse::setCursor(MouseCursor::BUTTON);
        frame(step);
        EXPECT_EQ(Mouse::cursor(), MouseCursor::AUTO);
    }
    EXPECT_TRUE(journal.empty());
}

TEST_F(InteractionSystemTest, TheTopMostEntityWinsAndItsTransparentPixelsLetTheOneBelowThrough) {
    // B lies over A; its left three columns are transparent.
    addClickable("A", 0, 0, 4);
    addClickable("B", 0, 0, 7, square(3));
    struct Case {
        double x;
        std::string picked;
    };
    // The edges of the columns: 2.9 falls in column 2, which is clear in B, so A is picked, while
    // 3 is the first opaque column. 10 is one past the last column. Fractions are cut towards
    // zero, so -0.5 still counts as column 0 and finds A, and -1 is the first whole column
    // outside.
    for (const Case& c : {Case{5, "B"}, Case{9.9, "B"}, Case{3, "B"}, Case{2.9, "A"}, Case{0, "A"}, Case{10, "none"},
                          Case{-0.5, "A"}, Case{-1, "none"}}) {
        frame({c.x, 5, false});
        EXPECT_EQ(pointedName(), c.picked) << "x " << c.x;
    }
}

TEST_F(InteractionSystemTest, AChangedDrawingOrderChangesThePickFromTheNextFrame) {
    auto a = addClickable("A", 0, 0, 1);
    addClickable("B", 0, 0, 2);
    frame(overX);
    EXPECT_EQ(pointedName(), "B");
    // Nothing is added or removed; the new index alone must change the pick, and B is left for A
    // although the pointer never moved.
    a->get<Display>()->renderIndex = 3;
    frame(overX);
    EXPECT_EQ(pointedName(), "A");
    EXPECT_EQ(journal, (std::vector<std::string>{"B over", "B lit", "B out", "B unlit", "A over", "A lit"}));
}

TEST_F(InteractionSystemTest, DisabledAndInvisibleEntitiesAreSkippedForTheOneBelow) {
    struct Case {
        bool enable;
        bool visible;
        std::string picked;
    };
    for (const Case& c : {Case{true, true, "top"}, Case{false, true, "below"}, Case{true, false, "below"},
                          Case{false, false, "below"}}) {
        // Starts each case without the entities of the one before.
        engine.removeAllEntities();
        addClickable("below", 0, 0, 1);
        auto top = addClickable("top", 0, 0, 2);
        // Both flags change after the entity has joined the engine, so they must be read at the
        // time of the pick.
        top->get<Interactive>()->enable = c.enable;
        top->get<Display>()->visible = c.visible;
        frame(overX);
        EXPECT_EQ(pointedName(), c.picked) << c.enable << " " << c.visible;
    }
}

TEST_F(InteractionSystemTest, AnEntityDisabledWhilePointedAtIsLeftOnTheNextPick) {
    auto x = addClickable("X", 0, 0, 1);
    frame(overX);
    // Disabling raises nothing by itself. The next frame no longer finds X and still owes it the
    // out signal and the end of its highlight.
    x->get<Interactive>()->enable = false;
    frame(overX);
    EXPECT_EQ(pointedName(), "none");
    EXPECT_EQ(journal, (std::vector<std::string>{"X over", "X lit", "X out", "X unlit"}));
}

TEST_F(InteractionSystemTest, TheHitTestGoesThroughTheDisplayScaleAndTheImageOffset) {
    // Drawn twice as large, its top-left corner 5 units left of and 10 above its position: it covers
    // x 90..110 and y 80..100 of the scene.
    auto entity = addClickable("X", 100, 100, 1, square(0, -5, -10));
    entity->get<Display>()->setScale(2);
    struct Case {
        double x;
        double y;
        bool hit;
    };
    // Pointer to pixel is (pointer - 100) / 2 minus the offset. In x, 109.9 gives 4.95 + 5 = 9.95,
    // the last column, and 110 gives 10, a miss. In y, 99 gives -0.5 + 10 = 9.5, the last row, and
    // 100 gives 10, a miss. 88 and 78 both come out at -1, a whole pixel outside, since anything
    // above -1 would still be cut to 0.
    for (const Case& c : {Case{90, 80, true}, Case{109.9, 99, true}, Case{88, 85, false}, Case{110, 85, false},
                          Case{95, 78, false}, Case{95, 100, false}, Case{100, 90, true}}) {
        frame({c.x, c.y, false});
        EXPECT_EQ(pointedName(), c.hit ? "X" : "none") << c.x << ", " << c.y;
    }
}

TEST_F(InteractionSystemTest, AnImageThatDrawsNothingIsNeverHit) {
    auto flat = addClickable("flat", 0, 0, 1);
    flat->get<Display>()->setScale(0);
    addClickable("empty", 0, 0, 2, std::make_shared<Display::Image>(nullptr));
    // With a scale of 0 there is no way back from scene to pixel: a division would give 0 / 0 at
    // the origin and infinity elsewhere. The image without a bitmap lies on top and must be passed
    // over too. The huge coordinates do not fit 32-bit integers.
    for (const Step& step : {overX, Step{0, 0, false}, Step{1e12, 1e12, false}, Step{-1e12, -1e12, false}}) {
        frame(step);
        EXPECT_EQ(pointedName(), "none") << step.x;
    }
}

TEST_F(InteractionSystemTest, APointerFarAwayNeverWrapsOntoTheImage) {
    addClickable("X", 0, 0, 1);
    // The first two are 5 plus or minus 2 to the power of 32, so cutting them to 32 bits would
    // give 5, right inside X. 1e300 is beyond 64-bit integers as well.
    for (const double x : {4294967296.0 + 5, -4294967296.0 + 5, 1e300}) {
        frame({x, 5, false});
        EXPECT_EQ(pointedName(), "none") << x;
    }
}

TEST_F(InteractionSystemTest, TheGlowIsAddedOnceWhileTheEntityIsPointedAt) {
    auto entity = std::make_shared<Entity>("lamp");
    auto glow = std::make_shared<GlowHighlight>();
    auto display = Pool::get<Display>();
    display->init(square());
    // The glow is stored under its base type Highlight, which is what the system looks for; the
    // next test leaves the type argument out.
    entity->add(std::make_shared<Position2d>(0, 0, 0))
        .add(std::make_shared<Interactive>())
        .add<Highlight>(glow)
        .add(display);
    engine.addEntity(entity);
    // Five frames on the lamp, with a press and a release among them, must not pile up filters:
    // there is one, and it is the highlight's own object.
    frames({overX, overX, pressX, overX, overX});
    ASSERT_EQ(display->filters->get().size(), 1u);
    EXPECT_EQ(display->filters->get().front(), glow->glow);
    frame(ground);
    EXPECT_TRUE(display->filters->empty());
}

TEST_F(InteractionSystemTest, AGlowStoredUnderItsOwnClassIsNoHighlight) {
    auto entity = std::make_shared<Entity>("lamp");
    auto display = Pool::get<Display>();
    display->init(square());
    // Without a type argument the component is filed under GlowHighlight. The entity is still
    // pointed at, so a highlight is optional, but no filter is added.
    entity->add(std::make_shared<Position2d>(0, 0, 0))
        .add(std::make_shared<Interactive>())
        .add(std::make_shared<GlowHighlight>())
        .add(display);
    engine.addEntity(entity);
    frame(overX);
    EXPECT_EQ(pointedName(), "lamp");
    EXPECT_TRUE(display->filters->empty());
}

TEST_F(InteractionSystemTest, AReleaseOverTheGroundWithoutWalkersOnlySignalsClickedNull) {
    // With no one to send, the release must still be reported by the system itself.
    frames({pressGround, ground});
    EXPECT_EQ(journal, std::vector<std::string>{"clicked null"});
}

TEST_F(InteractionSystemTest, ALockedWalkerKeepsItsTargetAndTheOthersWalk) {
    auto locked = addWalker("guard");
    // With true as the last argument the target stays: the later release at 50,50 leaves x at 1.
    // The journal is cleared after this call, so only the release is recorded.
    locked->setNewTarget(1, 2, true);
    auto path = addWalker("avatar");
    journal.clear();
    frames({pressGround, ground});
    EXPECT_EQ(journal, (std::vector<std::string>{"avatar walks to 50,50", "clicked null"}));
    EXPECT_EQ(locked->getTargetX(), 1);
    // The walk also raises this flag on the path, besides its changed signal.
    EXPECT_TRUE(path->targetChanged);
}

TEST_F(InteractionSystemTest, APointedEntityThatLeavesIsToldOut) {
    auto x = addClickable("X", 0, 0, 1);
    frame(overX);
    // The removal itself raises out, without waiting for a frame: no frame follows the second
    // removal below, yet Y out is expected.
    engine.removeEntity(x);
    EXPECT_EQ(pointedName(), "none");
    auto y = addClickable("Y", 100, 0, 2);
    frame(overY);
    engine.removeEntity(y);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"X over", "X lit", "X out", "X unlit", "Y over", "Y lit", "Y out", "Y unlit"}));
}

TEST_F(InteractionSystemTest, AnEntityThatLeavesInItsOwnClickIsNotKeptAsPointed) {
    auto x = addClickable("X", 0, 0, 1);
    // Holds the entity weakly, because a shared pointer inside a signal of its own component would
    // be a cycle and never let it go.
    x->get<Interactive>()->click.add(
        [this, weak = std::weak_ptr<Entity>(x)](const std::string&) { engine.removeEntity(weak.lock()); });
    // The removal runs in the middle of the click signal, so out and unlit are recorded before the
    // click itself. The click still runs to its end, with released and the system's signal naming
    // X, and only then must nothing be left as pointed at.
    frames({overX, pressX, overX});
    EXPECT_EQ(pointedName(), "none");
    // X is gone from the engine, so pointing at its old place adds nothing to the journal.
    frames({ground, overX});
    // The newest listener, the one that removes, runs first.
    EXPECT_EQ(journal, (std::vector<std::string>{"X over", "X lit", "X press", "X out", "X unlit", "X click",
                                                 "X released", "clicked X"}));
}

TEST_F(InteractionSystemTest, AnEntityThatLeavesInItsOwnOverIsNotKeptAsPointed) {
    auto x = addClickable("X", 0, 0, 1);
    x->get<Interactive>()->over.add(
        [this, weak = std::weak_ptr<Entity>(x)](const std::string&) { engine.removeEntity(weak.lock()); });
    // The entity is removed while it is being entered. Its out is recorded ahead of its over, and
    // the highlight that is still switched on afterwards has to be switched off again.
    frame(overX);
    EXPECT_EQ(pointedName(), "none");
    // With X gone, this press and release land on the ground and click nothing.
    frames({pressX, overX});
    // The newest listener, the one that removes, runs first; the highlight does not stay on.
    EXPECT_EQ(journal, (std::vector<std::string>{"X out", "X over", "X lit", "X unlit", "clicked null"}));
}

TEST_F(InteractionSystemTest, TheEntityBeingLeftMayRemoveTheOneFound) {
    auto x = addClickable("X", 0, 0, 1);
    auto y = addClickable("Y", 100, 0, 2);
    // X is told out while Y is the entity about to be entered. Once removed there, Y must get
    // neither its over signal nor its highlight. Capturing y as a shared pointer is no cycle,
    // since the signal belongs to X.
    x->get<Interactive>()->out.add([this, y](const std::string&) { engine.removeEntity(y); });
    frames({overX, overY});
    EXPECT_EQ(pointedName(), "none");
    frame(ground);
    EXPECT_EQ(journal, (std::vector<std::string>{"X over", "X lit", "X out", "X unlit"}));
}

TEST_F(InteractionSystemTest, OutOfTheEngineThePointedEntityKeepsItsHighlightUntilTheNextStep) {
    addClickable("X", 0, 0, 1);
    frame(overX);
    // Taking the system out raises no signal and does not make it forget X, so the frames run
    // without it leave the journal as it is.
    engine.removeSystem(*system);
    frames({ground, ground});
    EXPECT_EQ(journal, (std::vector<std::string>{"X over", "X lit"}));
    engine.addSystem(*system, 70);
    // X is pointed at as before, so coming back must not signal over or light it a second time.
    // Leaving it in the next frame then works as usual.
    frame(overX);
    EXPECT_EQ(journal.size(), 2u) << "still the same entity";
    frame(ground);
    EXPECT_EQ(journal, (std::vector<std::string>{"X over", "X lit", "X out", "X unlit"}));
}

TEST_F(InteractionSystemTest, AnEntityThatLeftWhileTheSystemWasOutIsToldOutOnItsReturn) {
    auto x = addClickable("X", 0, 0, 1);
    frame(overX);
    engine.removeSystem(*system);
    engine.removeEntity(x);
    // Only the system's copy of the pointed node still holds the entity and its components.
    x.reset();
    // Drops the engine's node list as well, so the node of X cannot be reached through it any
    // more.
    engine.releaseNodeList<nodes::InteractiveNode>();
    addClickable("Y", 0, 0, 1);
    engine.addSystem(*system, 70);
    // Before the first frame the system still reports the entity it last pointed at, read through
    // its own copy.
    EXPECT_EQ(pointedName(), "X");
    // Y now lies where X was. X must be told out and unlit before Y is entered, although X has
    // long left the engine.
    frame(overX);
    EXPECT_EQ(journal, (std::vector<std::string>{"X over", "X lit", "X out", "X unlit", "Y over", "Y lit"}));
}

TEST_F(InteractionSystemTest, SortingByRenderIndexPutsTheHigherFirstEvenAtTheExtremes) {
    std::vector<std::unique_ptr<Display>> displays;
    auto make = [&displays](std::int32_t index) {
        nodes::InteractiveNode node;
        // The node holds a raw pointer. Each display has its own allocation owned by the list, so
        // these pointers stay valid when the list grows.
        node.display = displays.emplace_back(std::make_unique<Display>()).get();
        node.display->renderIndex = index;
        return node;
    };
    const auto low = make(std::numeric_limits<std::int32_t>::min());
    const auto high = make(std::numeric_limits<std::int32_t>::max());
    const auto three = make(3);
    const auto five = make(5);
    // The result is the second index minus the first, here 5 - 3 = 2. A positive value puts the
    // second node ahead, so sorting lists the higher index, the one drawn on top, first.
    EXPECT_EQ(InteractionSystem::sortByRenderIndex(&three, &five), 2);
    EXPECT_EQ(InteractionSystem::sortByRenderIndex(&five, &three), -2);
    EXPECT_EQ(InteractionSystem::sortByRenderIndex(&five, &five), 0);
    // The true difference is 4294967295, which a 32-bit signed result cannot hold, so just the
    // sign is checked. A plain subtraction would overflow and could turn the order round.
    EXPECT_GT(InteractionSystem::sortByRenderIndex(&low, &high), 0);
    EXPECT_LT(InteractionSystem::sortByRenderIndex(&high, &low), 0);
}

TEST_F(InteractionSystemTest, TheInputSystemsPointerDrivesClicksAndWalks) {
    // The scene layer's container covers the stage's top-left 400 x 400, so stage and scene points agree.
    testsupport::ScopedVirtualClock clock;
    platform::MainLoop loop;
    auto stage = std::make_shared<platform::display::Stage>(loop);
    auto container = std::make_shared<platform::display::Sprite>();
    container->graphics().beginFill(0x808080);
    container->graphics().drawRect(0, 0, 400, 400);
    stage->addChild(container);
    platform::app::PointerInput input{*stage};
    // Gets the same pointer object the fixture's system reads, so what the input system writes
    // there is what the interaction system works with.
    input::InputSystem inputSystem{pointer, std::make_shared<input::utils::KeyPoll>(), container};
    engine.addSystem(inputSystem, 0);
    addClickable("X", 100, 100, 1);
    addWalker("avatar");
    journal.clear();
    // Takes the place of the fixture's helper in this test: the pointer state now comes from the
    // input object, not from a step. The clock moves on first, then the stage's loop runs, and the
    // engine updates last.
    const auto frame = [&] {
        clock->advance(16);
        loop.runFrame();
        engine.update(0.016);
    };

    input.move(105, 105);
    frame();
    input.press(105, 105);
    frame();
    input.release(105, 105);
    frame();
    // A click on the ground, which sends the walker to 30,40. The press already leaves X, so its
    // out and unlit come before the walk.
    input.press(30, 40);
    frame();
    input.release(30, 40);
    frame();
    // A quick click, pressed and released in one gap, before a frame that comes late (every frame here comes
    // 16 ms after its input): a click all the same.
    input.move(105, 105);
    frame();
    input.press(105, 105);
    input.release(105, 105);
    // Two frames follow the pair, and the journal must hold press, click and released in full, as
    // for the slow click above.
    frame();
    frame();
    // The pointer leaves the stage while over X, which must end with out and unlit like any other
    // move away.
    input.leave();
    frame();
    // The input system is a local of this test and is destroyed before the fixture's engine, so it
    // is taken out first.
    engine.removeSystem(inputSystem);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"X over", "X lit", "X press", "X click", "X released", "clicked X", "X out",
                                        "X unlit", "avatar walks to 30,40", "clicked null", "X over", "X lit",
                                        "X press", "X click", "X released", "clicked X", "X out", "X unlit"}));
}

} // namespace
} // namespace quorvent::standard::interaction
