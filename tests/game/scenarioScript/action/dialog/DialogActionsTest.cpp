// The dialog actions played from a scenario, on the game's screens.
#include "game/GameScriptClasses.h"
#include "game/scenarioScript/action/dialog/ShowChoice.h"
#include "game/scenarioScript/action/dialog/bubble/ShowBubble.h"
#include "game/scenarioScript/action/dialog/bubble/ShowBubbleDialog.h"
#include "game/ui/DialogBubble.h"
#include "game/ui/DialogBubbleChoicePopup.h"
#include "game/ui/DialogPopUp.h"
#include "game/ui/other/SliderBlock.h"
#include "platform/display/MovieClip.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/gui/popUp/nodes/PopUpNode.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/standard/scripts/ScriptSystem.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/standard/scripts/parser/ScenarioReader.h"
#include "quorvent/tools/assets/Clip.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/GameFixtures.h"
#include "support/GameScreens.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scenarioScript::action::dialog {
namespace {

using bubble::ShowBubble;
using bubble::ShowBubbleDialog;
using platform::events::MouseEvent;
using quorvent::scripts::ScriptValue;
using quorvent::scripts::functionString::StringValue;
using quorvent::tools::assets::Clip;
using testsupport::scripts::made;

// Scenario text: an object of a module's part, a parameter naming one object, and one naming several.
std::string object(const std::string& descriptor, const std::string& id, const std::string& parameters) {
    // The arguments go into the text unescaped, so they must not contain characters that XML
    // reserves, apart from `parameters`, which is itself markup.
    return R"(<Object descriptor=")" + descriptor + R"("><GraphicNode id=")" + id + R"("><Parameters>)" + parameters +
           "</Parameters></GraphicNode></Object>";
}
std::string parameter(int index, const std::string& id) {
    return R"(<Parameter index=")" + std::to_string(index) + R"(" id=")" + id + R"("/>)";
}
// The position in `ids` becomes the element's index, which is how speakers are matched with
// sentences, and answers with actions.
std::string arrayParameter(int index, const std::vector<std::string>& ids) {
    std::string text = R"(<Parameter index=")" + std::to_string(index) + R"(" isArray="true">)";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        text += R"(<ArrayParameter index=")" + std::to_string(i) + R"(" id=")" + ids[i] + R"("/>)";
    }
    return text + "</Parameter>";
}
// The trace names its text by id: trace("after", "done") logs the text of the value "done", which
// texts() has to define.
std::string trace(const std::string& id, const std::string& textId) {
    return object("quorvent.scripts.actions.standard.Trace", id, arrayParameter(0, {textId}));
}
std::string inOrder(const std::string& id, const std::vector<std::string>& steps) {
    return object("quorvent.scripts.actions.container.DoAllSequentially", id, arrayParameter(0, steps));
}
// Texts of the given ids, the id being the text unless given as "id=text".
std::string texts(const std::vector<std::string>& entries) {
    std::string values;
    for (const auto& entry : entries) {
        const auto equals = entry.find('=');
        // Without '=', find() gives npos and substr(0, npos) takes the whole entry, so "guard"
        // becomes both id and text. "s1=Good day." splits into "s1" and "Good day."; a second '='
        // would stay in the text.
        const std::string id = entry.substr(0, equals);
        const std::string text = equals == std::string::npos ? entry : entry.substr(equals + 1);
        values += R"(<Object descriptor="quorvent.scripts.functionString.StringValue" id=")" + id +
                  R"(" scope="TEMP" value=")" + text + R"("/>)";
    }
    return values;
}

// The game's screens with the scenario's module "M" playing: its Start trigger runs the action "start".
class DialogActionsTest : public testing::Test {
protected:
    // Scenario text names its classes by descriptor, so the game's classes are registered before
    // play() reads any.
    DialogActionsTest() { GameScriptClasses::registerAll(quorvent::tools::factory::ClassRegistry::global()); }

    // Wraps the actions and values into a scenario, gives its projects to the engine, waits for
    // the module to be ready and starts it. `actions` has to define the id "start", because the
    // trigger added here names it. A failed assert leaves just this function, so the test itself
    // goes on after it.
    void play(const std::string& actions, const std::string& values) {
        const std::string text = R"(<Scenario><Project name="P" externalResources=""><Module name="M"><Actions>)" +
                                 actions + "</Actions><Values>" + values + "</Values><Triggers>" +
                                 object("Start", "onStart", parameter(0, "start")) +
                                 "</Triggers></Module></Project></Scenario>";
        auto holder = std::make_shared<quorvent::core::entity::Entity>("dialog.xml");
        for (const auto& project : quorvent::standard::scripts::parser::ScenarioReader::read(text, "dialog.xml")) {
            holder->add(project);
        }
        screens.game.engine().addEntity(holder);
        auto& scripts = *screens.game.esm().scriptSystem;
        bool ready = false;
        scripts.changeProject(
            "P", "M", [&ready] { ready = true; }, [](const std::string& reason) { ADD_FAILURE() << reason; }, true);
        // The change of project may need several frames. The limit of 100 turns a module that
        // never gets ready into a failure with its log instead of an endless loop.
        for (int i = 0; i < 100 && !ready; ++i) {
            screens.frame();
        }
        ASSERT_TRUE(ready) << log.problems();
        scripts.getCurrentProject()->startModule();
    }

    // The pop-up on top of the stack, as a T; null when there is none or it is of another class.
    template <class T>
    T* shown() {
        const auto* node = screens.popUps().currentPopUp();
        return node == nullptr ? nullptr : dynamic_cast<T*>(node->popUp);
    }
    // Waits out the tap delay and taps the dialog's line away.
    void tapLine() {
        // One frame as long as the delay is enough for the tap to count. The pop-up is looked up
        // after it, so the one tapped is the one on show at that moment.
        screens.frame(ui::DialogPopUp::tapDelayMs);
        auto* popUp = shown<ui::DialogPopUp>();
        ASSERT_NE(popUp, nullptr);
        MouseEvent click(MouseEvent::CLICK);
        Clip::display(popUp->skin.get(), "bg")->dispatchEvent(click);
    }
    // The line on show and the frame of its bubble (1 for the avatar, 2 for the others).
    std::pair<std::string, int> line() {
        auto* popUp = shown<ui::DialogPopUp>();
        // An empty line with frame 0 stands for no dialog line on top, so a comparison fails
        // instead of reading a null pop-up.
        if (popUp == nullptr || popUp->bubble() == nullptr) {
            return {"", 0};
        }
        const auto* skin = popUp->bubble()->skin.get();
        return {Clip::tf(skin, "content")->text(), Clip::mc(skin, "bgBulle")->currentFrame()};
    }
    // The texts of the choice's entries, top to bottom.
    std::vector<std::string> answers() {
        std::vector<std::string> entries;
        if (auto* choice = shown<ui::DialogBubbleChoicePopup>()) {
            for (int i = 0; i < choice->slider()->getElementsCount(); ++i) {
                entries.push_back(Clip::tf(choice->slider()->getElement(i).get(), "title")->text());
            }
        }
        return entries;
    }
    void pick(int index) {
        auto* choice = shown<ui::DialogBubbleChoicePopup>();
        ASSERT_NE(choice, nullptr);
        // Lets the answer delay pass before the pick, which is a press followed by a release on
        // the entry's own zone. `index` must name an existing entry, as it is not checked here.
        screens.frame(ui::DialogBubbleChoicePopup::answerDelayMs);
        auto zone = Clip::mc(choice->slider()->getElement(index).get(), "zoneClick");
        MouseEvent down(MouseEvent::MOUSE_DOWN);
        zone->dispatchEvent(down);
        MouseEvent up(MouseEvent::MOUSE_UP);
        zone->dispatchEvent(up);
    }
    // The scenario's traces so far, in order.
    std::vector<std::string> traces() const {
        std::vector<std::string> lines;
        for (const auto& entry : log.entries()) {
            if (entry.message.starts_with("trace script : ")) {
                // The prefix has 15 characters, so "trace script : done" leaves "done". As the
                // traces live in the log, log.clear() empties this list too.
                lines.push_back(entry.message.substr(15));
            }
        }
        return lines;
    }

    // Declared before the screens, so it is recording while they are built and until they are
    // gone; a test that expects no problems covers that building too.
    testsupport::RecordingLog log;
    testsupport::GameScreens screens;
};

// A conversation of two speakers, then a trace: each line waits for its tap, and the action ends after the last.
TEST_F(DialogActionsTest, ABubbleDialogShowsEachLineOverItsSpeakerAndEndsAfterTheLast) {
    screens.addSpeaker("Avatar", 300, 300);
    screens.addSpeaker("guard", 500, 300);
    play(object("scenarioScript.action.dialog.bubble.ShowBubbleDialog", "talk",
                arrayParameter(0, {"avatar", "guard", "avatar"}) + arrayParameter(1, {"s1", "s2", "s3"})) +
             trace("after", "done") + inOrder("start", {"talk", "after"}),
         texts({"avatar=Avatar", "guard", "s1=Good day.", "s2=Halt!", "s3=Fine.", "done"}));
    // Frame 1 goes with the speaker "Avatar" and frame 2 with "guard", so the numbers also show
    // that each sentence kept its own speaker.
    const std::vector<std::pair<std::string, int>> expected{{"Good day.", 1}, {"Halt!", 2}, {"Fine.", 1}};
    for (const auto& shownLine : expected) {
        EXPECT_EQ(line(), shownLine);
        EXPECT_TRUE(shown<ui::DialogPopUp>()->following()) << shownLine.first;
        // Checked before the tap, as the last tap ends the dialog and lets the sequence go on to
        // the trace at once.
        EXPECT_TRUE(traces().empty());
        tapLine();
    }
    EXPECT_EQ(screens.popUps().currentPopUp(), nullptr);
    EXPECT_EQ(traces(), std::vector<std::string>{"done"});
    EXPECT_EQ(log.problems(), "");
}

// One line; a third parameter is refused and changes nothing.
TEST_F(DialogActionsTest, ABubbleShowsOneLineAndEndsWhenTappedAway) {
    screens.addSpeaker("guard", 500, 300);
    // "halt" is passed at index 1, where it belongs, and again at index 2, which the action
    // refuses with an error. The message quotes the value's text and not its id.
    play(object("scenarioScript.action.dialog.bubble.ShowBubble", "say",
                parameter(0, "guard") + parameter(1, "halt") + parameter(2, "halt")) +
             trace("after", "done") + inOrder("start", {"say", "after"}),
         texts({"guard", "halt=Halt! Who goes there?", "done"}));
    EXPECT_EQ(line(), (std::pair<std::string, int>{"Halt! Who goes there?", 2}));
    EXPECT_EQ(log.problems(),
              "error: Action ShowBubble.setParameter() => invalid index \"2\" --- value \"Halt! Who goes there?\".\n");
    tapLine();
    EXPECT_EQ(screens.popUps().currentPopUp(), nullptr);
    EXPECT_EQ(traces(), std::vector<std::string>{"done"});
}

// A speaker missing from the scene, or leaving it while its line shows, is told; the dialog still ends.
TEST_F(DialogActionsTest, AMissingOrLeavingSpeakerIsToldAndTheDialogStillEnds) {
    const auto guard = screens.addSpeaker("guard", 500, 300);
    play(object("scenarioScript.action.dialog.bubble.ShowBubbleDialog", "talk",
                arrayParameter(0, {"guard", "ghost"}) + arrayParameter(1, {"s1", "s2"})) +
             trace("after", "done") + inOrder("start", {"talk", "after"}),
         texts({"guard", "ghost", "s1=Halt!", "s2=Boo.", "done"}));
    // A frame has to pass after the removal before following() is checked. The line itself stays
    // up and still waits for its tap.
    screens.game.engine().removeEntity(guard);
    screens.frame();
    EXPECT_FALSE(shown<ui::DialogPopUp>()->following());
    tapLine();
    EXPECT_EQ(line().first, "Boo.");
    tapLine();
    EXPECT_EQ(traces(), std::vector<std::string>{"done"});
    // "ghost" was never in the scene, which gives another wording than leaving it. Its warning
    // comes second because a speaker is looked up when its line's turn comes, not when the dialog
    // starts.
    EXPECT_EQ(log.problems(),
              "warning: The speaker \"guard\" has left the scene. PopUp will be centered.\n"
              "warning: Can't display dialog correctly because linked entity \"ghost\" doesn't "
              "exist. PopUp will be centered.\n");
}

struct Pick {
    std::string label;
    int answer;
    // Traces before the choice's end is waited for, then after.
    std::vector<std::string> traced;
    std::string problems;
};

// Three answers, two linked actions: a trace that ends at once and a bubble that ends when tapped away.
TEST_F(DialogActionsTest, AChoiceRunsTheActionOfTheAnswerPickedAndEndsWithIt) {
    const std::vector<Pick> picks{
        {"an action that completes during its own run", 0, {"yes", "done"}, ""},
        {"an action that completes later", 1, {}, ""},
        {"an answer past the end of the actions",
         2,
         {"done"},
         "warning: There's no action linked to choice \"Goodbye.\". Choice is ended.\n"},
    };
    screens.addSpeaker("guard", 500, 300);
    // The actions go with the answers by index: answer 0 runs "sayYes", answer 1 runs "reply", and
    // answer 2 has no action, which ends the choice with a warning.
    play(object("scenarioScript.action.dialog.ShowChoice", "ask",
                parameter(0, "question") + arrayParameter(1, {"a1", "a2", "a3"}) +
                    arrayParameter(2, {"sayYes", "reply"})) +
             trace("sayYes", "yes") +
             object("scenarioScript.action.dialog.bubble.ShowBubble", "reply",
                    parameter(0, "guard") + parameter(1, "later")) +
             trace("after", "done") + inOrder("start", {"ask", "after"}),
         texts({"question=What do you answer?", "a1=I have the key.", "a2=I will look for it.", "a3=Goodbye.", "yes",
                "guard", "later=Come back later.", "done"}));
    auto* project = screens.game.esm().scriptSystem->getCurrentProject();
    for (const Pick& test : picks) {
        SCOPED_TRACE(test.label);
        // Traces and problems are both read from the log, so clearing it gives each round a fresh
        // start.
        log.clear();
        ASSERT_NE(shown<ui::DialogBubbleChoicePopup>(), nullptr);
        EXPECT_EQ(Clip::tf(shown<ui::DialogBubbleChoicePopup>()->skin.get(), "title")->text(), "What do you answer?");
        EXPECT_EQ(answers(), (std::vector<std::string>{"I have the key.", "I will look for it.", "Goodbye."}));
        pick(test.answer);
        // For answer 0 both traces are already there: "sayYes" completes within the pick, the
        // choice ends with it, and the sequence moves on to "after". For answer 1 nothing is
        // traced yet, because the bubble still holds the choice open.
        EXPECT_EQ(traces(), test.traced);
        EXPECT_EQ(log.problems(), test.problems);
        if (test.answer == 1) {
            // The choice has gone, the bubble waits for its tap, and the choice ends with it.
            EXPECT_EQ(line().first, "Come back later.");
            tapLine();
            EXPECT_EQ(traces(), std::vector<std::string>{"done"});
        }
        EXPECT_EQ(screens.popUps().currentPopUp(), nullptr);
        // Starting the module again runs "start" anew, which puts the choice back up for the next
        // round.
        project->startModule();
    }
}

// One case for buildSequence(): a speaker of nullopt means nothing at that index, and `lines` is
// the sequence that has to come out.
struct Lines {
    std::string label;
    std::vector<std::optional<std::string>> speakers;
    std::vector<std::string> sentences;
    // Speaker and sentence of each line.
    std::vector<std::pair<std::string, std::string>> lines;
};

std::shared_ptr<StringValue> textValue(const std::string& value) {
    auto variable = std::make_shared<StringValue>();
    variable->setValue(value);
    return variable;
}

ScriptValue textArray(const std::vector<std::optional<std::string>>& values) {
    ScriptValue::Array array;
    for (const auto& value : values) {
        // An absent text becomes a null value at its index instead of being left out, so later
        // elements keep their positions. It is not the same as an empty text, which is a
        // StringValue.
        array.emplace_back(value ? ScriptValue(textValue(*value)) : ScriptValue());
    }
    return array;
}

// Speakers go with the sentences by index: an empty sentence takes its speaker with it.
TEST_F(DialogActionsTest, EachLineIsSpokenByTheSpeakerOfItsIndex) {
    // A speaker's name comes back in lower case, so "Guard" gives "guard". With one speaker for
    // three sentences, the second and third lines get an empty name and are kept. In the third
    // case the null speaker does no harm, because it is dropped along with its empty sentence.
    const std::vector<Lines> cases{
        {"only the second of three sentences", {"Avatar", "guard"}, {"", "Halt!", ""}, {{"guard", "Halt!"}}},
        {"fewer speakers than sentences",
         {"Guard"},
         {"One.", "Two.", "Three."},
         {{"guard", "One."}, {"", "Two."}, {"", "Three."}}},
        {"a missing speaker of an empty sentence", {std::nullopt, "guard"}, {"", "Halt!"}, {{"guard", "Halt!"}}},
        {"no sentence", {"guard"}, {}, {}},
    };
    for (const Lines& test : cases) {
        SCOPED_TRACE(test.label);
        std::vector<std::optional<std::string>> sentences(test.sentences.begin(), test.sentences.end());
        const auto action = made<ShowBubbleDialog>(textArray(test.speakers), textArray(sentences));
        const auto built = action->buildSequence();
        // The result has to be set even when there is no sentence: an empty sequence is not the
        // same as one that could not be built.
        ASSERT_TRUE(built);
        std::vector<std::pair<std::string, std::string>> lines;
        for (const auto& replique : *built) {
            lines.emplace_back(replique->entityName, replique->sentence);
        }
        EXPECT_EQ(lines, test.lines);
    }
}

// A dialog of empty sentences only is told and skipped; the action ends at once without a pop-up.
TEST_F(DialogActionsTest, ADialogOfEmptySentencesEndsAtOnce) {
    const auto action = made<ShowBubbleDialog>(textArray({"guard", "guard"}), textArray({"", ""}));
    bool done = false;
    action->completed.addOnce([&done] { done = true; });
    action->execute();
    EXPECT_TRUE(done);
    EXPECT_EQ(screens.popUps().currentPopUp(), nullptr);
    EXPECT_EQ(log.count("info", "There's no valid dialog to show, skipping dialog."), 1u);
    // The skipped dialog is reported as "info", so empty sentences raise no warning or error.
    EXPECT_EQ(log.problems(), "");
}

struct Fault {
    std::string label;
    // A function and not a finished action, so that the action is built inside the loop, after the
    // log has been cleared, and messages from setting its parameters are caught too.
    std::function<std::shared_ptr<quorvent::scripts::actions::Action>()> make;
    std::string problems;
};

// What a scenario leaves out is told, and the action ends at once without showing anything.
TEST_F(DialogActionsTest, MissingInputsAreToldAndTheActionEndsAtOnce) {
    const auto one = textValue("One.");
    // The errors tell two cases apart: an input that is absent, and an array with nothing at one
    // index. A choice reports both its missing inputs instead of stopping at the first.
    const std::vector<Fault> faults{
        {"a choice without answers", [&] { return made<ShowChoice>(textValue("?")); },
         "error: Script action \"ShowChoice\" has no input m_choices, so it completes without effect\n"
         "error: Script action \"ShowChoice\" has no input m_choiceCb, so it completes without effect\n"},
        {"a choice with an empty answer",
         [&] {
             // The empty array counts as a given input, so the one error is about the missing
             // answer at index 1.
             return made<ShowChoice>(textValue("?"), textArray({"Yes.", std::nullopt}), ScriptValue::Array{});
         },
         "error: Script action \"ShowChoice\" has nothing at index 1 of its input m_choices, so it completes "
         "without effect\n"},
        {"a bubble without its sentence", [&] { return made<ShowBubble>(textValue("guard")); },
         "error: Script action \"ShowBubble\" has no input m_sentence, so it completes without effect\n"},
        {"a dialog without sentences", [&] { return made<ShowBubbleDialog>(textArray({"guard"})); },
         "error: Script action \"ShowBubbleDialog\" has no input m_sentences, so it completes without effect\n"},
        {"a dialog without speakers", [&] { return made<ShowBubbleDialog>(ScriptValue(), textArray({"One."})); },
         "error: Script action \"ShowBubbleDialog\" has no input m_entities, so it completes without effect\n"},
        {"a dialog with an empty speaker",
         [&] { return made<ShowBubbleDialog>(textArray({std::nullopt}), textArray({"One."})); },
         "error: Script action \"ShowBubbleDialog\" has nothing at index 0 of its input m_entities, so it "
         "completes without effect\n"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.label);
        log.clear();
        const auto action = fault.make();
        bool done = false;
        action->completed.addOnce([&done] { done = true; });
        action->execute();
        EXPECT_TRUE(done);
        EXPECT_EQ(screens.popUps().currentPopUp(), nullptr);
        EXPECT_EQ(log.problems(), fault.problems);
    }
}

// The scenario's module may go while its pop-up is shown: the pop-up still closes and calls nothing.
TEST_F(DialogActionsTest, APopUpThatOutlivesItsActionClosesAndCallsNothing) {
    screens.addSpeaker("guard", 500, 300);
    auto say = made<ShowBubble>(textValue("guard"), textValue("Halt!"));
    say->execute();
    // The empty array of actions serves as a detector: if the pick still reached the action, it
    // would log the warning that no action is linked to the answer, and the check for no problems
    // below rules that out.
    auto ask = made<ShowChoice>(textValue("?"), textArray({"Yes."}), ScriptValue::Array{});
    ask->execute();
    say.reset();
    ask.reset();
    // The choice was shown last and lies on top, so it is picked first; the bubble is back on top
    // once it has gone.
    pick(0);
    EXPECT_NE(shown<ui::DialogPopUp>(), nullptr);
    tapLine();
    EXPECT_EQ(screens.popUps().currentPopUp(), nullptr);
    EXPECT_EQ(log.problems(), "");
}

// Outside the game's screens there is no pop-up stack: the action says so and ends.
TEST(DialogActionsWithoutScreensTest, AnActionWithNowhereToShowItsPopUpEndsAtOnce) {
    testsupport::game::ScopedGameGlobals globals;
    testsupport::RecordingLog log;
    // Both inputs are given, so the one error left to expect is about the missing pop-up stack.
    const auto action = made<ShowBubble>(textValue("guard"), textValue("Halt!"));
    bool done = false;
    action->completed.addOnce([&done] { done = true; });
    action->execute();
    EXPECT_TRUE(done);
    EXPECT_EQ(log.problems(),
              "error: Script action \"ShowBubble\" has no pop-up stack to show in, so it completes without effect\n");
}

} // namespace
} // namespace scenarioScript::action::dialog
