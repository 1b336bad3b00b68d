/*
 * Pins down how a ScriptValue reads as text, number and truth, and how it shares or gives up what
 * it holds. A table pairs sample values with their expected readings, and one test runs every row
 * through the same conversions. The other tests cover taking the elements out of an array, empty
 * pointers and functions that count as null, points shared with their owner, and the comparison of
 * enum members.
 */
#include "quorvent/scripts/ScriptValue.h"

#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/tools/math/Point.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvent::scripts {
namespace {

using tools::math::Point;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// One row of the table. The text serves three times: as the expected toText, as the trace label,
// and as the expected toNullableText unless the value is null.
struct Form {
    ScriptValue value;
    std::string text;
    double number;
    bool truth;
};

// Number and truth are separate readings: "12px" is not a number but is true, and the empty text
// is 0 and false. Blanks around a number are skipped and hexadecimal is read, so " 0x1F " gives 1
// * 16 + 15 = 31.
std::vector<Form> forms() {
    // The EnumTypes object is a temporary that is gone after this line, so the returned type has
    // to stay alive without it.
    const auto colours = enums::EnumTypes().add("test.Colour", {"red", "green"});
    return {
        {nullptr, "null", 0, false},
        {true, "true", 1, true},
        {false, "false", 0, false},
        {0.5, "0.5", 0.5, true},
        {-0.0, "0", -0.0, false},
        {nan, "NaN", nan, false},
        {1e21, "1e+21", 1e21, true},
        {"", "", 0, false},
        {" 0x1F ", " 0x1F ", 31, true},
        {"12px", "12px", nan, true},
        {"-Infinity", "-Infinity", -inf, true},
        {ScriptValue::Array{"a", 1.5, nullptr}, "[a,1.5,null]", nan, true},
        {ScriptValue::Array{7}, "[7]", nan, true},
        {std::make_shared<Point>(3, 4.5), "(3,4.5)", nan, true},
        {*colours->byTag("green"), "green", nan, true},
        {ScriptValue::Record{}, "{}", nan, true},
        {ScriptValue::Record{{"b", 2}, {"a", "x"}}, "{ a : x, b : 2 }", nan, true},
        {ScriptValue::Function([](const ScriptValue::Array&) { return ScriptValue(); }), "<function>", nan, true},
        {testsupport::scripts::made<functionInt::IntValue>("42"), "42", 42, true},
    };
}

TEST(ScriptValueTest, TextNumberAndTruthOfEveryKind) {
    for (const Form& form : forms()) {
        SCOPED_TRACE(form.text);
        EXPECT_EQ(form.value.toText(), form.text);
        const double number = form.value.toNumber();
        // NaN is unequal to itself, so an equality check would fail on the very rows that expect
        // it.
        if (std::isnan(form.number)) {
            EXPECT_TRUE(std::isnan(number));
        } else {
            EXPECT_EQ(number, form.number);
            // -0.0 equals 0.0, so only the sign bit shows that the number keeps its sign although
            // its text is plain "0".
            EXPECT_EQ(std::signbit(number), std::signbit(form.number));
        }
        EXPECT_EQ(form.value.toTruth(), form.truth);
        // Null is the one value without a nullable text, while toText writes it as "null".
        EXPECT_EQ(form.value.toNullableText(), form.value.isNull() ? std::nullopt : std::optional(form.text));
    }
}

TEST(ScriptValueTest, ElementsTakenOutLeaveAnEmptyArrayAndOnlyAnArrayHasThem) {
    ScriptValue array(ScriptValue::Array{1, "two"});
    const std::optional<ScriptValue::Array> taken = array.takeElements();
    ASSERT_TRUE(taken);
    ASSERT_EQ(taken->size(), 2u);
    EXPECT_EQ(taken->back().toText(), "two");
    EXPECT_EQ(array.toText(), "[]");
    ScriptValue none;
    // Null gives an empty result, but a text that merely looks like an array throws and keeps its
    // content.
    EXPECT_FALSE(none.takeElements());
    ScriptValue text("[1]");
    EXPECT_THROW(text.takeElements(), std::invalid_argument);
    EXPECT_EQ(text.toText(), "[1]");
}

// A typed but empty pointer, function or optional must not be held as an object of its kind, or
// isNull would be false for it.
TEST(ScriptValueTest, NullObjectsAreNull) {
    EXPECT_TRUE(ScriptValue(std::shared_ptr<Point>()).isNull());
    EXPECT_TRUE(ScriptValue(std::shared_ptr<const ScriptValue::Record>()).isNull());
    EXPECT_TRUE(ScriptValue(ScriptValue::Function()).isNull());
    EXPECT_TRUE(ScriptValue(std::optional<std::string>()).isNull());
    EXPECT_EQ(*ScriptValue(std::optional<std::string>("a")).asText(), "a");
}

TEST(ScriptValueTest, APointIsSharedNotCopied) {
    auto point = std::make_shared<Point>(1, 2);
    const ScriptValue value(point);
    // The change is made through the original pointer after the value was built, and the value
    // must show it.
    point->set(7, 8);
    EXPECT_EQ(value.asPoint(), point);
    EXPECT_EQ(value.toText(), "(7,8)");
}

TEST(ScriptValueTest, EnumMembersCompareByTypeAndIndex) {
    enums::EnumTypes types;
    const auto first = types.add("test.A", {"x", "y"});
    const auto second = types.add("test.B", {"x", "y"});
    EXPECT_EQ(*first->byTag("y"), *first->byIndex(1));
    // Both members have tag "x" and index 0, so only their types tell them apart.
    EXPECT_FALSE(*first->byTag("x") == *second->byTag("x"));
    EXPECT_EQ(first->byTag("Y"), std::nullopt);
    // With two members the valid indexes are 0 and 1. Beyond either end the result is empty, not
    // an exception.
    EXPECT_EQ(first->byIndex(2), std::nullopt);
    EXPECT_EQ(first->byIndex(-1), std::nullopt);
    EXPECT_EQ(types.get("test.B"), second);
    EXPECT_EQ(types.get("test.C"), nullptr);
}

} // namespace
} // namespace quorvent::scripts
