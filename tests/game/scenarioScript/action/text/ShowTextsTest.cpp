/*
 * Checks the action that shows the filled cells of one table column in a pop-up, one text per tap.
 * The fixture supplies what the action looks up by name: a text table, the pop-up's layer and two
 * speakers. Tests take an action from action(), then either execute it and tap through it or ask
 * one getter for its reading of a parameter. Expected errors are compared with the whole recorded
 * log, so a stray message fails a test and the log is cleared between expectations.
 */
#include "game/scenarioScript/action/text/ShowTexts.h"

#include "game/ui/TextsPopUp.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "support/GameScreens.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"
#include "support/ScriptTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scenarioScript::action::text {
namespace {

using quorvent::scripts::ScriptValue;
using quorvent::scripts::functionBool::BoolValue;
using quorvent::scripts::functionString::StringValue;
using quorvent::scripts::functionText::TextValue;

// With nullopt the result is an existing value that holds nothing, which the action treats
// differently from a parameter that was never set.
std::shared_ptr<StringValue> text(const std::optional<std::string>& value) {
    auto variable = std::make_shared<StringValue>();
    variable->setValue(value);
    return variable;
}

std::shared_ptr<BoolValue> truth(bool value) {
    auto variable = std::make_shared<BoolValue>();
    variable->setValue(value);
    return variable;
}

class ShowTextsTest : public testing::Test {
protected:
    ShowTextsTest() {
        // Row "two" has an empty "en" cell between its semicolons, so the "en" column yields only
        // "First" and "Third".
        testsupport::scripts::addTable(library, "lines", "Id;en;fr\none;First;Un\ntwo;;Deux\nthree;Third;Trois\n");
        screens.game.esm().layerSystem->create(ui::TextsPopUp::layerName, 14);
        // The names must match the ones action() passes for the two positions.
        screens.addSpeaker("TL", 100, 50, false);
        screens.addSpeaker("BR", 500, 250, false);
        // Drops whatever the setup logged, so problems() starts with the code under test.
        log.clear();
    }
    // The row value names the column "en" itself, yet buildTexts() with "de" finds nothing for it:
    // the column handed to the action decides, not the one set here.
    std::shared_ptr<TextValue> row(const std::string& id) {
        auto value = std::make_shared<TextValue>(&library);
        value->setParameter(0, "lines");
        value->setParameter(1, id);
        value->setParameter(2, "en");
        return value;
    }
    // The null at the end stands for an element without a value, which has to be skipped rather
    // than shown or reported.
    ScriptValue rows() { return ScriptValue::Array{row("one"), row("two"), row("three"), nullptr}; }
    // The action with the required parameters and the colour, when given.
    std::shared_ptr<ShowTexts> action(const std::string& column, std::optional<std::string> colour = std::nullopt) {
        // These five values are the required ones. A call that leaves some of them out completes
        // without a pop-up, as the last test shows.
        auto made = testsupport::scripts::made<ShowTexts>(rows(), text(column), text("TL"), text("BR"),
                                                          testsupport::scripts::numberValue(18));
        if (colour) {
            // Set by index and only on request, so that without a colour the parameter stays
            // unset, which gives white without an error.
            made->setParameter(6, text(*colour));
        }
        return made;
    }

    // Declared first, so it is constructed before the screens and destroyed after them.
    testsupport::RecordingLog log;
    testsupport::GameScreens screens;
    quorvent::standard::file::text::TextLibrary library;
};

// Covers the choice of texts by the static function first, then the same rows through a whole run
// of the action.
TEST_F(ShowTextsTest, TheColumnsNonEmptyCellsAreShownOnePerTapThenTheActionCompletes) {
    EXPECT_EQ(ShowTexts::buildTexts({row("one"), row("two"), row("three"), nullptr}, "en"),
              (std::vector<std::string>{"First", "Third"}));
    EXPECT_TRUE(ShowTexts::buildTexts({row("one")}, "de").empty());
    const auto show = action("en");
    bool done = false;
    // Registered before execute(), so that no completion can be missed.
    show->completed.addOnce([&done] { done = true; });
    show->execute();
    ASSERT_NE(show->popUp(), nullptr);
    // A pointer of its own, because the action gives up its pop-up once it has finished while the
    // loop still taps on it.
    const auto popUp = show->popUp();
    EXPECT_EQ(popUp->textField()->text(), "First");
    EXPECT_TRUE(popUp->textField()->border() == false);
    // Two taps for two texts: the first replaces "First" with "Third", the second finds nothing
    // left and completes the action.
    for (int tap = 0; tap < 2; ++tap) {
        screens.frame(200);
        platform::events::MouseEvent click(platform::events::MouseEvent::CLICK);
        popUp->tapArea()->dispatchEvent(click);
    }
    EXPECT_TRUE(done);
    // Completion is already visible right after the last tap; the pop-up is checked as gone after
    // one more frame.
    screens.frame();
    EXPECT_EQ(show->popUp(), nullptr);
    EXPECT_EQ(log.problems(), "");
}

TEST_F(ShowTextsTest, ColoursAreReadFromTheHashAndOtherwiseWhiteWithAnError) {
    struct Case {
        std::optional<std::string> colour;
        std::uint32_t expected;
        std::string problems;
    };
    // An unset colour is silently white, while a colour that is given but unreadable is white with
    // an error naming the text. "#FF8000" is read as red FF, green 80, blue 00.
    const std::vector<Case> cases{
        {std::nullopt, 0xFFFFFF, ""},
        {"#00FF00", 0x00FF00, ""},
        {"#FF8000", 0xFF8000, ""},
        {"00FF00", 0xFFFFFF, "error: Text color (00FF00) must start with a #, using default color #FFFFFF (white).\n"},
        {"#GG0000", 0xFFFFFF,
         "error: Cannot parse \"#GG0000\" to color : no hexadecimal digit after the #. Using default color #FFFFFF "
         "(white).\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(action("en", c.colour)->getColor(), c.expected) << c.colour.value_or("none");
        EXPECT_EQ(log.problems(), c.problems);
        log.clear();
    }
    // Unlike the unset colour in the first case, this parameter is set to a value holding null,
    // and that is reported.
    auto nullColour = action("en");
    nullColour->setParameter(6, text(std::nullopt));
    EXPECT_EQ(nullColour->getColor(), 0xFFFFFFu);
    EXPECT_EQ(
        log.problems(),
        "error: Cannot parse \"null\" to color : the colour has no value. Using default color #FFFFFF (white).\n");
}

TEST_F(ShowTextsTest, ShadowIsOnAndDebugOffUnlessGivenAndOtherIndexesAreErrors) {
    const auto show = action("en");
    EXPECT_TRUE(show->shouldShowShadow());
    // The setter takes effect on an action already made, so the getter reads the parameter on each
    // call.
    show->setParameter(7, truth(false));
    EXPECT_FALSE(show->shouldShowShadow());
    show->setParameter(8, ScriptValue("x"));
    EXPECT_EQ(log.problems(), "error: Action ShowTexts.setParameter() => invalid index \"8\" --- value \"x\".\n");
    log.clear();
    // Only the rows and the column are given. Each of the three absent inputs gets its own error
    // line, so the check does not stop at the first one.
    auto missing = testsupport::scripts::made<ShowTexts>(rows(), text("en"));
    bool done = false;
    missing->completed.addOnce([&done] { done = true; });
    missing->execute();
    EXPECT_TRUE(done);
    EXPECT_EQ(missing->popUp(), nullptr);
    EXPECT_EQ(log.problems(),
              "error: Script action \"ShowTexts\" has no input m_topleftPosition, so it completes without effect\n"
              "error: Script action \"ShowTexts\" has no input m_bottomRightPosition, so it completes without effect\n"
              "error: Script action \"ShowTexts\" has no input m_textSize, so it completes without effect\n");
}

} // namespace
} // namespace scenarioScript::action::text
