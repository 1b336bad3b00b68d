/*
 * Covers the script components that hold, convert, replace, join and look up text. Most tests wrap
 * their inputs with the text helper and compare the text of getValue, where null has to stay
 * distinct from an empty string. Lookups in the configuration or a text table need that source
 * filled first, and a name, row or column that is absent gives null. Parameters of the wrong kind
 * throw std::invalid_argument.
 */
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/scripts/functionPoint/PointValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/scripts/functionString/functions/GetColumnFromText.h"
#include "quorvent/scripts/functionString/functions/GetStringGameParameter.h"
#include "quorvent/scripts/functionString/functions/StringConcat.h"
#include "quorvent/scripts/functionString/functions/StringSearchAndReplace.h"
#include "quorvent/scripts/functionString/functions/ValueToString.h"
#include "quorvent/scripts/functionText/TextValue.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"
#include "support/ScriptTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace quorvent::scripts::functionString {
namespace {

using namespace functions;
using testsupport::scripts::made;

// Passing nullptr gives a StringValue whose value is null, not one holding the word null.
std::shared_ptr<StringValue> text(const ScriptValue& value) {
    return made<StringValue>(value);
}

TEST(StringValueTest, HoldsTheTextOfWhatItIsGiven) {
    testsupport::RecordingLog log;
    StringValue unset;
    EXPECT_TRUE(unset.getValue().isNull());
    // toString spells a null value as the word null, so the isNull check above is what tells the
    // two apart.
    EXPECT_EQ(unset.toString(), "null");
    EXPECT_EQ(text(5)->getValue().toText(), "5");
    EXPECT_TRUE(text(nullptr)->getValue().isNull());

    auto value = text("a");
    value->setValue("b");
    EXPECT_EQ(value->toString(), "b");
    value->setValue(std::nullopt);
    EXPECT_TRUE(value->getValue().isNull());
    EXPECT_TRUE(log.entries().empty());
}

TEST(StringValueTest, ConversionsReadTheTextLeniently) {
    struct Case {
        ScriptValue text;
        std::int32_t integer;
        double number;
        bool truth;
    };
    const double nan = std::nan("");
    // The integer and the floating reading follow different rules. 0x1F is 31 as an integer, but
    // the floating reading stops at the x and gives 0; 4294967301 wraps to 5 as an integer and
    // stays whole as a double. Text without a number gives 0 and NaN. The text 0 and the text
    // 42abc are both false, so truth does not follow the number.
    const Case cases[] = {
        {"42abc", 42, 42, false}, {"0x1F", 31, 0, false},   {"abc", 0, nan, false},
        {"3.5kg", 3, 3.5, false}, {"  -7", -7, -7, false},  {"4294967301", 5, 4294967301.0, false},
        {"True", 0, nan, true},   {"false", 0, nan, false}, {"0", 0, 0, false},
        {nullptr, 0, nan, false}, {"", 0, nan, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toText());
        const auto value = text(c.text);
        EXPECT_EQ(value->toInt(), c.integer);
        // NaN compares unequal even to itself, so EXPECT_EQ would fail on the cases that expect
        // it.
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(value->toFloat()));
        } else {
            EXPECT_EQ(value->toFloat(), c.number);
        }
        EXPECT_EQ(value->toBool(), c.truth);
    }
}

TEST(StringSearchAndReplaceTest, ReplacesEveryOccurrenceFromTheLeft) {
    struct Case {
        ScriptValue text;
        ScriptValue search;
        ScriptValue replacement;
        ScriptValue expected;
    };
    // The scan resumes after each match, so aaa with aa replaced by b gives ba. An empty search
    // puts the replacement between characters but not at either end, and it steps over whole UTF-8
    // characters: the two bytes C3 A9 stay together. An empty replacement deletes the match, while
    // a null search or replacement leaves the text unchanged. A null text stays null.
    const Case cases[] = {
        {"abcabc", "b", "X", "aXcaXc"},
        {"abcabc", "", "-", "a-b-c-a-b-c"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "z", "X", "abc"},
        {"", "", "-", ""},
        {"h\xC3\xA9!", "", ".", "h.\xC3\xA9.!"},
        {"abc", "b", "", "ac"},
        {nullptr, "b", "X", nullptr},
        {"abc", nullptr, "X", "abc"},
        {"abc", "b", nullptr, "abc"},
    };
    for (const Case& c : cases) {
        const auto replace = made<StringSearchAndReplace>(text(c.text), text(c.search), text(c.replacement));
        // Comparing nullable texts keeps a null result from passing as some ordinary text.
        EXPECT_EQ(replace->getValue().toNullableText(), c.expected.toNullableText())
            << c.text.toText() << " / " << c.search.toText();
    }
}

TEST(StringConcatTest, JoinsTheTextFormsOfTheValues) {
    using Array = ScriptValue::Array;
    EXPECT_EQ(made<StringConcat>(Array{})->getValue().toText(), "");
    EXPECT_EQ(made<StringConcat>(Array{text("ab"), made<functionInt::IntValue>("7")})->getValue().toText(), "ab7");
    // A null element and a StringValue holding null both add the word null, so a join does not
    // become null because of its parts.
    EXPECT_EQ(
        made<StringConcat>(Array{made<functionPoint::PointValue>("1;2"), nullptr, text(nullptr)})->getValue().toText(),
        "(1,2)nullnull");
    EXPECT_THROW(made<StringConcat>("ab"), std::invalid_argument);
    // The array may hold components or null; a bare text inside it is rejected, as is a bare text
    // in place of the array.
    EXPECT_THROW(made<StringConcat>(Array{"ab"}), std::invalid_argument);
}

TEST(GetStringGameParameterTest, ReadsTheConfigurationWhateverTheCaseOfTheName) {
    standard::file::configuration::Parameters::initGlobal();
    standard::file::configuration::Parameters::global()->init("volume=0.75\n");
    EXPECT_EQ(made<GetStringGameParameter>(text("Volume"))->getValue().toText(), "0.75");
    // The component also works when built directly from its name argument, and 0.75 is converted
    // from the configured text.
    EXPECT_EQ(GetStringGameParameter(text("volume")).toFloat(), 0.75);
    EXPECT_TRUE(made<GetStringGameParameter>(text("missing"))->getValue().isNull());
}

TEST(GetColumnFromTextTest, ReadsOneCellOfTheRow) {
    testsupport::RecordingLog log;
    standard::file::text::TextLibrary library;
    testsupport::scripts::addTable(library, "dialogs", "Id;fr\nintro;Bonjour\n");
    // The row keeps using the library through a pointer, so the library is declared first and
    // outlives it.
    auto row = std::make_shared<functionText::TextValue>(&library);
    row->setParameter(0, "dialogs");
    row->setParameter(1, "intro");
    row->setParameter(2, "fr");

    EXPECT_EQ(GetColumnFromText(row, text("fr")).toString(), "Bonjour");
    EXPECT_TRUE(made<GetColumnFromText>(row, text("en"))->getValue().isNull());
    // The same row object is pointed at an id the table lacks. Components made from it afterwards
    // see the new row, and the lookup gives null without logging.
    row->setParameter(1, "outro");
    EXPECT_TRUE(made<GetColumnFromText>(row, text("fr"))->getValue().isNull());
    EXPECT_THROW(made<GetColumnFromText>(text("dialogs")), std::invalid_argument);
    EXPECT_TRUE(log.entries().empty());
}

TEST(ValueToStringTest, GivesTheTextFormOfTheValue) {
    testsupport::RecordingLog log;
    EXPECT_EQ(made<ValueToString>(made<functionInt::IntValue>("-15"))->getValue().toText(), "-15");
    // Plain script values are accepted as well as components.
    EXPECT_EQ(made<ValueToString>("x")->toString(), "x");
    EXPECT_EQ(made<ValueToString>(2.5)->toString(), "2.5");
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace quorvent::scripts::functionString
