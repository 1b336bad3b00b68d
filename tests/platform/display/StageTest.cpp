/*
 * Puts sprites on, off and around a Stage that runs on a MainLoop, and checks what they are told
 * and where they end up. Listeners write short texts into a journal, and a test compares the whole
 * journal, so a missing, extra or misplaced event fails alike. Several listeners change the
 * display tree while an event is still being sent, which fixes how the stage must behave when it
 * is re-entered. The rest covers the stage's own state: size, activity, frame broadcasts, the
 * current stage, frame rate, alignment and scale mode.
 */
#include "platform/display/Stage.h"

#include "platform/MainLoop.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"
#include "platform/events/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::MainLoop;
using platform::display::DisplayObject;
using platform::display::Shape;
using platform::display::Sprite;
using platform::display::Stage;
using platform::display::StageAlign;
using platform::display::StageScaleMode;
using platform::events::Event;
using platform::events::EventListener;

namespace {

using Journal = std::vector<std::string>;

std::shared_ptr<Sprite> sprite(const std::string& name) {
    auto object = std::make_shared<Sprite>();
    object->setName(name);
    return object;
}

// Writes "added:name" or "removed:name" for every stage event an object gets, with "(off)" when the
// object did not report the stage at that moment.
class StageEvents {
public:
    // The listeners keep this recorder and the object by reference, so both must stay where they
    // are for as long as these events can reach the object.
    void watch(DisplayObject& object) {
        for (const auto type : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE}) {
            object.addEventListener(type, EventListener([this, &object](Event& event) {
                                        std::string entry =
                                            event.type() == Event::ADDED_TO_STAGE ? "added:" : "removed:";
                                        entry += object.name();
                                        // Asked during the dispatch itself. A plain "removed:x"
                                        // therefore shows that the event came before the object
                                        // lost its stage, and a plain "added:x" that it came after
                                        // the stage was set.
                                        if (object.stage() == nullptr) {
                                            entry += "(off)";
                                        }
                                        journal.push_back(entry);
                                    }));
        }
    }
    Journal journal;
};

class StageTest : public testing::Test {
protected:
    // Declared before the stage because the stage is built from it; members are destroyed in
    // reverse order, so the loop also outlives the fixture's stage.
    MainLoop loop;
    // Held by pointer so that a test can end the stage early with reset() and go on using the
    // loop.
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop);
};

} // namespace

TEST_F(StageTest, ASubtreeJoiningAndLeavingTheStageHearsItParentsFirstWhileOnTheStage) {
    auto branch = sprite("branch");
    auto left = sprite("left");
    auto leftLeaf = sprite("leftLeaf");
    auto right = sprite("right");
    branch->addChild(left);
    left->addChild(leftLeaf);
    branch->addChild(right);
    StageEvents events;
    for (DisplayObject* object :
         {static_cast<DisplayObject*>(branch.get()), static_cast<DisplayObject*>(left.get()),
          static_cast<DisplayObject*>(leftLeaf.get()), static_cast<DisplayObject*>(right.get())}) {
        events.watch(*object);
    }

    // One call on the root announces four objects, depth first: left's child is told before left's
    // sibling right.
    stage->addChild(branch);
    EXPECT_EQ(events.journal, (Journal{"added:branch", "added:left", "added:leftLeaf", "added:right"}));
    events.journal.clear();
    stage->removeChild(branch.get());
    EXPECT_EQ(events.journal, (Journal{"removed:branch", "removed:left", "removed:leftLeaf", "removed:right"}));
    EXPECT_EQ(leftLeaf->stage(), nullptr);
    EXPECT_EQ(branch->parent(), nullptr);
}

TEST_F(StageTest, TreesOffTheStageHearNothing) {
    auto branch = sprite("branch");
    auto leaf = sprite("leaf");
    StageEvents events;
    events.watch(*leaf);
    // The leaf does gain and lose a parent here, but the branch has no stage, and only a change of
    // stage counts.
    branch->addChild(leaf);
    branch->removeChild(leaf.get());
    EXPECT_TRUE(events.journal.empty());
}

TEST_F(StageTest, MovingAnObjectWithinTheStageTakesItOffAndPutsItBack) {
    auto a = sprite("a");
    auto b = sprite("b");
    auto moved = sprite("moved");
    stage->addChild(a);
    stage->addChild(b);
    a->addChild(moved);
    // Watching starts once the object is already on the stage, so its first arrival is not in the
    // journal.
    StageEvents events;
    events.watch(*moved);
    // No removeChild comes first: adding an object that has a parent takes it from that parent,
    // and both halves of the move are announced even though the stage stays the same.
    b->addChild(moved);
    EXPECT_EQ(events.journal, (Journal{"removed:moved", "added:moved"}));
    EXPECT_EQ(moved->parent(), b.get());
}

TEST_F(StageTest, ACaptureListenerOnTheStageSeesChildrenArrive) {
    Journal arrived;
    // The final true registers for the capture phase, in which an event passes the stage on its
    // way down to its target. The leaf arrives inside the branch and is still a target of its own.
    stage->addEventListener(Event::ADDED_TO_STAGE, EventListener([&arrived](Event& event) {
                                arrived.push_back(static_cast<DisplayObject*>(event.target())->name());
                            }),
                            true);
    auto branch = sprite("branch");
    branch->addChild(sprite("leaf"));
    stage->addChild(branch);
    EXPECT_EQ(arrived, (Journal{"branch", "leaf"}));
}

TEST_F(StageTest, AnObjectTakenAwayBeforeItsTurnIsNotAnnouncedAsAdded) {
    auto branch = sprite("branch");
    auto first = sprite("first");
    auto second = sprite("second");
    branch->addChild(first);
    branch->addChild(second);
    StageEvents events;
    events.watch(*second);
    // The first child's turn falls between the branch and the second child, so the removal happens
    // in the middle of the announcements. The stage has to look again at whether an object is
    // still there before telling it.
    first->addEventListener(Event::ADDED_TO_STAGE, EventListener([&](Event&) { branch->removeChild(second.get()); }));
    stage->addChild(branch);
    // It was on the stage when it was taken away, so it hears that, and nothing after.
    EXPECT_EQ(events.journal, (Journal{"removed:second"}));
    EXPECT_EQ(second->stage(), nullptr);
}

TEST_F(StageTest, AListenerThatRemovesTheObjectItselfLeavesTheTreeConsistent) {
    auto child = sprite("child");
    stage->addChild(child);
    // Runs inside the outer removeChild, while the child is still attached. The nested call must
    // neither recurse without end nor make the outer one take out a second child.
    child->addEventListener(Event::REMOVED_FROM_STAGE, EventListener([&](Event&) { stage->removeChild(child.get()); }));
    // The outer call still hands back the child, although its listener asked for the same removal
    // meanwhile.
    EXPECT_EQ(stage->removeChild(child.get()), child);
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
}

TEST_F(StageTest, AnObjectPutElsewhereByItsRemovalListenerEndsUpOnTheStageThere) {
    auto home = sprite("home");
    auto shelter = sprite("shelter");
    auto child = sprite("child");
    stage->addChild(home);
    stage->addChild(shelter);
    home->addChild(child);
    StageEvents events;
    events.watch(*child);
    // Limits the listener to one move, should the child be told of a removal again while it is
    // being moved.
    bool rescued = false;
    child->addEventListener(Event::REMOVED_FROM_STAGE, EventListener([&](Event&) {
                                if (!rescued) {
                                    rescued = true;
                                    shelter->addChild(child);
                                }
                            }));
    home->removeChild(child.get());
    EXPECT_EQ(child->parent(), shelter.get());
    EXPECT_EQ(child->stage(), stage.get());
    EXPECT_EQ(home->numChildren(), 0);
    // One departure and one arrival: the move made inside the listener adds no second "removed",
    // and the outer removeChild does not pull the child out of its new parent.
    EXPECT_EQ(events.journal, (Journal{"removed:child", "added:child"}));
}

TEST_F(StageTest, ResizeIsSentWhenTheSizeChanges) {
    Journal sizes;
    stage->addEventListener(
        Event::RESIZE, EventListener([&](Event&) {
            sizes.push_back(std::to_string(stage->stageWidth()) + "x" + std::to_string(stage->stageHeight()));
        }));
    EXPECT_EQ(stage->stageWidth(), 0);
    EXPECT_TRUE(stage->setSize(800, 600));
    // The same size again is accepted, hence true, but sends no event; a negative size is refused
    // with false. That leaves two entries for four calls.
    EXPECT_TRUE(stage->setSize(800, 600));
    EXPECT_TRUE(stage->setSize(1067, 600));
    EXPECT_FALSE(stage->setSize(-1, 600));
    EXPECT_EQ(sizes, (Journal{"800x600", "1067x600"}));
}

TEST_F(StageTest, FocusChangesAreBroadcast) {
    Journal heard;
    // Has no parent at all, so what it hears can only come by broadcast and not through the
    // display tree.
    auto offStage = sprite("off");
    for (const auto type : {Event::ACTIVATE, Event::DEACTIVATE}) {
        offStage->addEventListener(type, EventListener([&heard](Event& event) { heard.push_back(event.type()); }));
    }
    EXPECT_TRUE(stage->active());
    // The stage starts out active, so this changes nothing. Of the four calls only the second and
    // the fourth switch the state, and only those are heard.
    stage->setActive(true);
    stage->setActive(false);
    stage->setActive(false);
    stage->setActive(true);
    EXPECT_EQ(heard, (Journal{"deactivate", "activate"}));
}

TEST_F(StageTest, EveryFrameOfTheLoopBroadcastsEnterFrame) {
    Journal heard;
    auto onStage = sprite("on");
    auto offStage = sprite("off");
    stage->addChild(onStage);
    for (DisplayObject* object :
         {static_cast<DisplayObject*>(onStage.get()), static_cast<DisplayObject*>(offStage.get())}) {
        object->addEventListener(Event::ENTER_FRAME,
                                 EventListener([&heard, object](Event&) { heard.push_back(object->name()); }));
    }
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(heard, (Journal{"on", "off", "on", "off"}));

    // Drops the fixture's hold on the stage. Both sprites still listen, yet the next frame adds
    // nothing to the four entries, so a stage that is gone must no longer be run by the loop.
    stage.reset();
    loop.runFrame();
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(StageTest, TheFirstStageIsTheApplicationsWhileItLives) {
    EXPECT_EQ(Stage::current(), stage.get());
    {
        // A later stage neither takes over while the first lives nor disturbs it on leaving.
        Stage second(loop);
        EXPECT_EQ(Stage::current(), stage.get());
    }
    stage.reset();
    EXPECT_EQ(Stage::current(), nullptr);
}

TEST_F(StageTest, FrameRateIsTheLoops) {
    stage->setFrameRate(30);
    EXPECT_EQ(loop.frameRate(), 30);
    // A negative rate is ignored and the 30 set before stays.
    stage->setFrameRate(-5);
    EXPECT_EQ(stage->frameRate(), 30);
}

TEST(StageAlignTest, TextsReadAsTheRuntimeReadsThem) {
    const struct {
        const char* given;
        std::string_view read;
    } cases[] = {{"TL", StageAlign::TOP_LEFT},
                 {"LT", StageAlign::TOP_LEFT},
                 {"br", StageAlign::BOTTOM_RIGHT},
                 {"B", StageAlign::BOTTOM},
                 {"R", StageAlign::RIGHT},
                 {"TB", StageAlign::TOP},
                 {"RL", StageAlign::LEFT},
                 {"", ""},
                 {"xyz", ""}};
    // Case and order of the letters do not matter. Of two opposite letters, top wins over bottom
    // and left over right, so "TB" reads as top; letters that name no side count for nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(StageAlign::normalize(c.given), c.read) << c.given;
    }
}

TEST_F(StageTest, AnUnknownScaleModeIsRefused) {
    EXPECT_EQ(stage->scaleMode(), StageScaleMode::SHOW_ALL);
    EXPECT_TRUE(stage->setScaleMode(StageScaleMode::NO_SCALE));
    EXPECT_FALSE(stage->setScaleMode("stretch"));
    EXPECT_EQ(stage->scaleMode(), StageScaleMode::NO_SCALE);
    // Alignment goes through the same reading as normalize, so lower case comes back in the
    // canonical form.
    stage->setAlign("tl");
    EXPECT_EQ(stage->align(), StageAlign::TOP_LEFT);
}
