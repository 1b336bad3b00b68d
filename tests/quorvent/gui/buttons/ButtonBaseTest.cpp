/*
 * Checks a button's state machine by calling its input methods directly, with no pointer or stage.
 * Input, selection, enabling and freezing together decide which numbered frame the skin shows,
 * while callbacks are recorded by name in a list. In the scenarios an idle, hovered, pressed or
 * disabled button shows frames 1 to 4, and the same four looks are frames 5 to 8 when it is
 * selected. The scenarios are tables of steps that build on one another; the other tests cover the
 * click zone, resetting, deleting and a button without a skin.
 */
#include "quorvent/gui/buttons/ButtonBase.h"

#include "platform/display/MovieClip.h"
#include "support/ButtonSkins.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::gui::buttons {
namespace {

using testsupport::buttons::makeSkin;
using testsupport::buttons::makeZone;

class ButtonBaseTest : public ::testing::Test {
protected:
    // Records every callback by name.
    void listen(ButtonBase& button) {
        button.onPress([this] { calls.push_back("press"); });
        button.onOver([this] { calls.push_back("over"); });
        button.onOut([this] { calls.push_back("out"); });
        button.onSelect([this] { calls.push_back("select"); });
        button.onUnselect([this] { calls.push_back("unselect"); });
    }

    testsupport::RecordingLog log;
    std::shared_ptr<platform::display::MovieClip> skin = makeSkin();
    std::shared_ptr<platform::display::MovieClip> zone = makeZone();
    std::vector<std::string> calls;
};

TEST_F(ButtonBaseTest, ASeparateZoneTakesThePointerInsteadOfTheSkin) {
    ButtonBase button(skin, zone, {.buttonMode = true});
    EXPECT_EQ(button.getZoneClick(), zone);
    // The skin itself no longer takes the pointer but its children still may, so a zone placed
    // inside the skin can get clicks.
    EXPECT_FALSE(skin->mouseEnabled());
    EXPECT_TRUE(skin->mouseChildren());
    EXPECT_FALSE(skin->tabEnabled());
    EXPECT_FALSE(skin->tabChildren());
    EXPECT_TRUE(zone->buttonMode());
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard);
    EXPECT_FALSE(skin->isPlaying());
}

TEST_F(ButtonBaseTest, WithoutASeparateZoneTheFirstSkinClipIsTheZone) {
    // Passing no zone and passing the skin as its own zone must come out the same. The first
    // button is gone before the second takes over the same skin.
    for (const auto& given : {std::shared_ptr<platform::display::MovieClip>(), skin}) {
        ButtonBase button(skin, given);
        EXPECT_EQ(button.getZoneClick(), skin);
        EXPECT_TRUE(skin->mouseEnabled());
        EXPECT_FALSE(skin->buttonMode());
    }
}

TEST_F(ButtonBaseTest, EverySkinClipShowsTheSameFrameThenTheRefreshRuns) {
    auto second = makeSkin();
    ButtonBase button({skin, nullptr, second}, zone, {.canBeSelected = true});
    int refreshes = 0;
    button.setAdditionalRefreshFunction([&] {
        ++refreshes;
        // Checked from inside the refresh function, this shows that the last clip has already
        // changed when the function is called.
        EXPECT_EQ(second->currentFrame(), ButtonBase::selected);
    });
    button.setSelected(true);
    EXPECT_EQ(button.getClips().size(), 2U);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::selected);
    EXPECT_EQ(refreshes, 1);

    button.buttonsGoToAndStop(std::string_view("f5"));
    EXPECT_EQ(refreshes, 2);
    button.buttonsGoToAndStop(std::string_view("nowhere"));
    EXPECT_TRUE(log.contains("warning", "Button clip \"skin\" has no frame labelled \"nowhere\""));
    // An unknown label leaves the clips where they were, on the frame reached through f5.
    EXPECT_EQ(second->currentFrame(), ButtonBase::selected);
}

// One input after another, from a fresh button: the frame shown and the callbacks made by each step.
struct Step {
    std::function<void(ButtonBase&)> action;
    int frame;
    std::vector<std::string> calls;
};

struct Scenario {
    // Becomes part of the GoogleTest name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool canBeSelected;
    std::vector<Step> steps;
};

class ButtonScenario : public ButtonBaseTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(ButtonScenario, ShowsItsFramesAndCallsBack) {
    const Scenario& scenario = GetParam();
    ButtonBase button(skin, zone, {.canBeSelected = scenario.canBeSelected, .buttonMode = true});
    listen(button);
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        // Cleared before the action, so a step lists only the callbacks it caused itself.
        calls.clear();
        scenario.steps[i].action(button);
        EXPECT_EQ(skin->currentFrame(), scenario.steps[i].frame) << "step " << i;
        EXPECT_EQ(calls, scenario.steps[i].calls) << "step " << i;
    }
}

const auto down = [](ButtonBase& b) { b.inputDown(); };
const auto up = [](ButtonBase& b) { b.inputUp(); };
const auto over = [](ButtonBase& b) { b.inputOver(); };
const auto out = [](ButtonBase& b) { b.inputOut(); };
// This changes the selection from code, and the tables expect no callback for it, unlike a release
// that toggles the same state.
const auto select = [](ButtonBase& b) { b.setSelected(true); };
const auto unselect = [](ButtonBase& b) { b.setSelected(false); };
const auto freeze = [](ButtonBase& b) { b.freeze(); };
const auto unfreeze = [](ButtonBase& b) { b.unfreeze(); };
const auto disable = [](ButtonBase& b) { b.setEnabled(false); };
const auto enable = [](ButtonBase& b) { b.setEnabled(true); };
const auto invert = [](ButtonBase& b) { b.invertStandardAndSelectedFrames(); };

using Calls = std::vector<std::string>;

// A release settles the new state before the frame: in selectableReleasesToggle the first up
// selects and shows 6, hovered and selected, and the last one unselects and shows 2. An up counts
// even without a press before it. Inverting swaps the halves without redrawing, so frame 1 stays
// until unselect shows 5. A second invert does not swap them back, as the out after it still gives
// 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonScenario,
    ::testing::Values(
        Scenario{"plainReleasesAlwaysSelect",
                 false,
                 {{over, 2, Calls{"over"}},
                  {down, 3, Calls{"press"}},
                  {up, 2, Calls{"select"}},
                  {up, 2, Calls{"select"}},
                  {out, 1, Calls{"out"}}}},
        Scenario{"plainButtonsCannotBeSelected", false, {{select, 1, Calls{}}, {up, 2, Calls{"select"}}}},
        Scenario{"selectableReleasesToggle",
                 true,
                 {{down, 3, Calls{"press"}},
                  {up, 6, Calls{"select"}},
                  {over, 6, Calls{"over"}},
                  {down, 7, Calls{"press"}},
                  {out, 5, Calls{"out"}},
                  {up, 2, Calls{"unselect"}}}},
        Scenario{"selectAndUnselectShowTheIdleFrame",
                 true,
                 {{select, 5, Calls{}}, {disable, 8, Calls{}}, {unselect, 4, Calls{}}, {enable, 1, Calls{}}}},
        Scenario{"enablingAnEnabledButtonChangesNothing", true, {{down, 3, Calls{"press"}}, {enable, 3, Calls{}}}},
        Scenario{"disabledButtonsStillTakeInput", false, {{disable, 4, Calls{}}, {up, 2, Calls{"select"}}}},
        Scenario{"frozenButtonsIgnoreInputButNotSelection",
                 true,
                 {{freeze, 1, Calls{}},
                  {down, 1, Calls{}},
                  {up, 1, Calls{}},
                  {over, 1, Calls{}},
                  {select, 5, Calls{}},
                  {out, 5, Calls{}},
                  {unfreeze, 5, Calls{}},
                  {up, 2, Calls{"unselect"}}}},
        Scenario{"invertedFramesSwapTheHalves",
                 false,
                 {{invert, 1, Calls{}},
                  {unselect, 5, Calls{}},
                  {down, 7, Calls{"press"}},
                  {up, 6, Calls{"select"}},
                  {invert, 6, Calls{}},
                  {out, 5, Calls{"out"}}}},
        Scenario{"invertedSelectedFramesAreTheFirstHalf",
                 true,
                 {{invert, 1, Calls{}}, {up, 2, Calls{"select"}}, {disable, 4, Calls{}}, {up, 6, Calls{"unselect"}}}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST_F(ButtonBaseTest, TurningSelectionOffUnselectsFirst) {
    ButtonBase button(skin, zone, {.canBeSelected = true});
    button.setSelected(true);
    button.setCanBeSelected(false);
    EXPECT_FALSE(button.isSelected());
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard);
    button.toggleSelected(true);
    EXPECT_FALSE(button.isSelected());
}

TEST_F(ButtonBaseTest, ResetDropsTheCallbacksAndEveryState) {
    ButtonBase button(skin, zone, {.canBeSelected = true, .buttonMode = true});
    listen(button);
    int refreshes = 0;
    button.setAdditionalRefreshFunction([&] { ++refreshes; });
    button.setSelected(true);
    button.setEnabled(false);
    button.freeze();
    button.reset();
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(button.isSelected());
    EXPECT_FALSE(button.isFrozen());
    // Disabling had taken the hand cursor off the zone; reset() brings it back because the button
    // was made with buttonMode.
    EXPECT_TRUE(zone->buttonMode());
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard);
    // The refresh function survives reset(), unlike the callbacks. The count is zeroed to leave
    // out the refreshes made so far; the press and the release then add one each.
    refreshes = 0;
    button.inputDown();
    button.inputUp();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(refreshes, 2);
}

TEST_F(ButtonBaseTest, TheHandCursorFollowsTheEnabledStateOnlyWhenAsked) {
    ButtonBase withCursor(skin, zone, {.buttonMode = true});
    withCursor.setEnabled(false);
    EXPECT_FALSE(zone->buttonMode());
    withCursor.setEnabled(true);
    EXPECT_TRUE(zone->buttonMode());

    // A fresh zone is needed, as the first button has already turned the hand cursor on for the
    // shared one.
    auto otherZone = makeZone();
    ButtonBase withoutCursor(makeSkin(), otherZone);
    withoutCursor.setEnabled(false);
    withoutCursor.setEnabled(true);
    EXPECT_FALSE(otherZone->buttonMode());
}

TEST_F(ButtonBaseTest, ACallbackMayResetOrDeleteItsButton) {
    ButtonBase button(skin, zone);
    // This drops the callbacks while one of them is running, including the select handler set
    // next. That is why a select handler is registered again after the press, and why "deleted" is
    // recorded only once.
    button.onPress([&] { button.reset(); });
    button.onSelect([&] {
        button.deleteButton();
        calls.push_back("deleted");
    });
    button.inputDown();
    button.onSelect([&] {
        button.deleteButton();
        // Runs after deleteButton(), so the function being called must stay alive until it
        // returns, whatever the deletion drops.
        calls.push_back("deleted");
    });
    button.inputUp();
    EXPECT_EQ(calls, (std::vector<std::string>{"deleted"}));
    EXPECT_TRUE(button.getClips().empty());
    EXPECT_EQ(button.getClip(), nullptr);
    EXPECT_EQ(button.getZoneClick(), nullptr);
    // After deletion both calls must still return quietly, with no clip or zone left to work on.
    button.inputDown();
    button.setSelected(true);
}

TEST_F(ButtonBaseTest, AButtonWithoutSkinIsReportedAndInert) {
    ButtonBase button(std::vector<ButtonBase::ClipPtr>{}, nullptr, {.canBeSelected = true, .buttonMode = true});
    EXPECT_TRUE(log.contains("error", "Button without any skin clip: it shows nothing and takes no input"));
    listen(button);
    // There is no clip to show and no zone to receive the pointer, yet direct calls still reach
    // the callbacks, and disabling must cope without a zone.
    button.inputDown();
    button.inputUp();
    button.setEnabled(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "select"}));
}

} // namespace
} // namespace quorvent::gui::buttons
