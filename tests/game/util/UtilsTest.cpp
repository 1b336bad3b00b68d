/*
 * Checks two small text helpers with tables of inputs and expected results: one reads a flag from
 * optional text, the other lower-cases the text of a script value.
 */
#include "game/util/Utils.h"

#include "quorvent/scripts/ScriptValue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using quorvent::scripts::ScriptValue;
using util::Utils;

// Nothing is trimmed and no other word for yes is accepted, so " true", "1" and "yes" are all
// false, as is an absent text.
TEST(UtilsTest, StrToBoolIsTrueOnlyForTrueInAnyCase) {
    const std::vector<std::pair<std::optional<std::string>, bool>> cases{
        {"true", true}, {"TRUE", true}, {"True", true},   {"tRuE", true},   {std::nullopt, false}, {"", false},
        {"1", false},   {"yes", false}, {"false", false}, {" true", false}, {"true ", false},      {"truee", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Utils::strToBool(text), expected) << text.value_or("<none>");
    }
}

// Values that are not strings go through their text form first, so an empty value gives "null".
// The accented letters take several bytes in UTF-8, so lowering byte by byte as ASCII would leave
// them unchanged.
TEST(UtilsTest, StrLowerGivesTheValuesTextLowerCased) {
    const std::vector<std::pair<ScriptValue, std::string>> cases{
        {ScriptValue(), "null"},   {ScriptValue("MiXeD Case"), "mixed case"},   {ScriptValue(true), "true"},
        {ScriptValue(1.5), "1.5"}, {ScriptValue("ÉCOLE Ärger"), "école ärger"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Utils::strLower(value), expected) << value.toText();
    }
}

} // namespace
