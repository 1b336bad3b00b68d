/*
 * Checks the truth functions of the scripts: constants, logical operators, comparisons, prefix
 * expressions and conversions. The tests build a function from its inputs and call toBool(), which
 * reads those inputs at that moment. Inputs that count their reads show which operands were
 * evaluated and how often. A recording log separates the functions that report bad input from
 * those that quietly give a default.
 */
#include "quorvent/scripts/functionBool/BoolFunction.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionBool/functions/GetBoolGameParameter.h"
#include "quorvent/scripts/functionBool/functions/ValueToBool.h"
#include "quorvent/scripts/functionBool/operators/And.h"
#include "quorvent/scripts/functionBool/operators/BoolEquals.h"
#include "quorvent/scripts/functionBool/operators/BoolExpression.h"
#include "quorvent/scripts/functionBool/operators/FloatEquals.h"
#include "quorvent/scripts/functionBool/operators/FloatInferior.h"
#include "quorvent/scripts/functionBool/operators/FloatSuperior.h"
#include "quorvent/scripts/functionBool/operators/IntEquals.h"
#include "quorvent/scripts/functionBool/operators/IntInferior.h"
#include "quorvent/scripts/functionBool/operators/IntSuperior.h"
#include "quorvent/scripts/functionBool/operators/Not.h"
#include "quorvent/scripts/functionBool/operators/Or.h"
#include "quorvent/scripts/functionBool/operators/StringEquals.h"
#include "quorvent/scripts/functionFloat/FloatValue.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/scripts/functionInt/functions/GetIntGameParameter.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace quorvent::scripts::functionBool {
namespace {

using namespace functions;
using namespace operators;
using testsupport::scripts::made;

// Gives an operand that counts its reads, so a test can prove that an operand was skipped and not
// merely that the result was right.
std::shared_ptr<testsupport::scripts::CountedTruth> truth(bool value) {
    return std::make_shared<testsupport::scripts::CountedTruth>(value);
}

constexpr auto number = testsupport::scripts::numberValue;
constexpr auto integer = testsupport::scripts::intValue;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Takes a ScriptValue so that a null text can be built as well as a real one.
std::shared_ptr<functionString::StringValue> text(const ScriptValue& value) {
    return made<functionString::StringValue>(value);
}

TEST(BoolValueTest, TakesExactlyTheWordsTrueAndFalse) {
    testsupport::RecordingLog log;
    EXPECT_TRUE(made<BoolValue>("true")->toBool());
    EXPECT_FALSE(made<BoolValue>("false")->toBool());
    // The match is exact: another case, null, a real boolean and a number are all refused. Each
    // refusal logs one entry, hence the four below, and the value reads as false.
    for (const ScriptValue& other : {ScriptValue("TRUE"), ScriptValue(), ScriptValue(true), ScriptValue(1)}) {
        EXPECT_FALSE(made<BoolValue>(other)->toBool());
    }
    EXPECT_EQ(log.entries().size(), 4u);
    EXPECT_TRUE(log.contains(
        "error", "ERROR in component type : [class BoolValue]setParameter() => Invalid index : 0 --- value : TRUE"));

    const auto no = made<BoolValue>("false");
    EXPECT_EQ(no->toString(), "false");
    EXPECT_EQ(no->toInt(), 0);
    EXPECT_EQ(no->toFloat(), 0.0);
    EXPECT_EQ(made<BoolValue>("true")->toFloat(), 1.0);
}

TEST(BoolOperatorsTest, ReadTheirInputsInOrderAndOnlyWhenNeeded) {
    testsupport::RecordingLog log;
    // The second input is never set: it must not be needed.
    EXPECT_FALSE(made<And>(truth(false))->toBool());
    EXPECT_TRUE(made<Or>(truth(true))->toBool());
    EXPECT_TRUE(log.entries().empty());

    const struct {
        bool a;
        bool b;
        bool andValue;
        bool orValue;
        bool equal;
    } cases[] = {{false, false, false, false, true},
                 {false, true, false, true, false},
                 {true, false, false, true, false},
                 {true, true, true, true, true}};
    for (const auto& c : cases) {
        const auto a = truth(c.a);
        const auto b = truth(c.b);
        EXPECT_EQ(made<And>(a, b)->toBool(), c.andValue);
        EXPECT_EQ(made<Or>(a, b)->toBool(), c.orValue);
        EXPECT_EQ(made<BoolEquals>(a, b)->toBool(), c.equal);
        EXPECT_EQ(made<Not>(a)->toBool(), !c.a);
        // And, Or, BoolEquals and Not each read the first input once, which makes 4.
        EXPECT_EQ(a->reads, 4);
        // And reads b when a is true, Or reads it when a is false, and BoolEquals reads it in both
        // cases. The sum is therefore 2 for every row, for example 1 + 0 + 1 when a is true.
        EXPECT_EQ(b->reads, (c.a ? 1 : 0) + (c.a ? 0 : 1) + 1);
    }
    EXPECT_FALSE(Not(truth(true)).toBool());
}

TEST(BoolOperatorsTest, ComparisonsOfNumbersIntegersAndTexts) {
    standard::file::configuration::Parameters::initGlobal();
    // An empty configuration, so the integer parameter named missing has no entry and compares
    // equal to 0.
    standard::file::configuration::Parameters::global()->init("");
    const auto noInteger =
        made<functionInt::functions::GetIntGameParameter>(made<functionString::StringValue>("missing"));
    // Any comparison with NaN is false, even NaN with itself, while 0 and -0.0 are equal. Texts
    // are compared with regard to case, and a null text equals another null but not the word null.
    // The smallest 32-bit integer is written as -2147483647 - 1 because 2147483648 does not fit an
    // int.
    const struct {
        std::shared_ptr<Component> function;
        bool value;
    } cases[] = {
        {made<FloatEquals>(number(nan), number(nan)), false},
        {made<FloatInferior>(number(nan), number(1)), false},
        {made<FloatSuperior>(number(1), number(nan)), false},
        {made<FloatEquals>(number(0), number(-0.0)), true},
        {made<FloatInferior>(number(1), number(1.5)), true},
        {made<FloatSuperior>(number(1), number(1.5)), false},
        {made<IntEquals>(noInteger, integer(0)), true},
        {made<IntInferior>(integer(-2147483647 - 1), integer(0)), true},
        {made<IntSuperior>(integer(3), integer(2)), true},
        {made<IntSuperior>(integer(2), integer(2)), false},
        {made<StringEquals>(text("Door"), text("door")), false},
        {made<StringEquals>(text("door"), text("door")), true},
        {made<StringEquals>(text(nullptr), text(nullptr)), true},
        {made<StringEquals>(text(nullptr), text("null")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function->getClassName());
        EXPECT_EQ(c.function->toBool(), c.value);
    }
}

TEST(BoolExpressionTest, PrefixFormsWithWordsInAnyCase) {
    testsupport::RecordingLog log;
    const auto word = [](const char* text) { return made<functionString::StringValue>(text); };
    using Array = ScriptValue::Array;
    // A word comes before its operands, and an operand may itself start with a word. So and, or,
    // false, true, true reads as (false or true) and true, which is true, and not, and, true,
    // false reads as not (true and false), also true. An unknown word such as maybe raises no
    // error, and with a true operand the result is true.
    const struct {
        Array expression;
        bool value;
    } cases[] = {
        {Array{truth(true)}, true},
        {Array{word("and"), truth(true), truth(true)}, true},
        {Array{word("AND"), truth(true), truth(false)}, false},
        {Array{word("or"), truth(false), truth(true)}, true},
        {Array{word("and"), word("or"), truth(false), truth(true), truth(true)}, true},
        {Array{word("and"), word("or"), truth(false), truth(false), truth(true)}, false},
        {Array{word("not"), truth(true)}, false},
        {Array{word("Not"), word("not"), truth(true)}, true},
        {Array{word("not"), word("and"), truth(true), truth(false)}, true},
        {Array{word("maybe"), truth(true)}, true},
    };
    for (const auto& c : cases) {
        // Names the failing row by its expression, since the rows share one assertion.
        SCOPED_TRACE(ScriptValue(c.expression).toText());
        EXPECT_EQ(made<BoolExpression>(c.expression)->toBool(), c.value);
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST(BoolExpressionTest, ReadsTheSecondOperandOnlyWhenTheFirstDoesNotDecide) {
    // With and, the false x decides the result, so y must keep a read count of 0.
    const auto x = truth(false);
    const auto y = truth(true);
    EXPECT_FALSE(made<BoolExpression>(ScriptValue::Array{made<functionString::StringValue>("and"), x, y})->toBool());
    EXPECT_EQ(x->reads, 1);
    EXPECT_EQ(y->reads, 0);
    // Nor when it is missing.
    EXPECT_TRUE(
        made<BoolExpression>(ScriptValue::Array{made<functionString::StringValue>("or"), truth(true)})->toBool());
}

TEST(BoolExpressionTest, AnExpressionThatCannotBeReadIsLoggedAndFalse) {
    testsupport::RecordingLog log;
    const auto expression = [](ScriptValue::Array elements) { return made<BoolExpression>(std::move(elements)); };
    const auto word = [](const ScriptValue& text) { return made<functionString::StringValue>(text); };

    // A failed read makes the whole expression false, and this false is not negated: not without
    // an operand gives false, not true.
    EXPECT_FALSE(expression({})->toBool());
    EXPECT_FALSE(expression({word("not")})->toBool());
    EXPECT_FALSE(expression({word("and"), truth(true)})->toBool());
    EXPECT_FALSE(expression({word(nullptr), truth(true)})->toBool());
    // An integer is not converted to a truth value here; an operand must be a truth function.
    EXPECT_FALSE(expression({word("not"), integer(1)})->toBool());

    const std::string name = "\"quorvent.scripts.functionBool.operators.BoolExpression\"";
    EXPECT_TRUE(log.contains(
        "error", "Script value " + name + " cannot be read: the expression lacks an operand, so it gives false"));
    EXPECT_TRUE(log.contains(
        "error", "Script value " + name + " cannot be read: the word not lacks an operand, so it gives false"));
    EXPECT_TRUE(log.contains(
        "error", "Script value " + name + " cannot be read: the word and lacks an operand, so it gives false"));
    EXPECT_TRUE(log.contains("error", "Script value " + name + " cannot be read: a word is null, so it gives false"));
    EXPECT_TRUE(log.contains(
        "error", "Script value " + name +
                     " cannot be read: an operand of the word not is no truth function, so it gives false"));
    // A value that is no array is refused when the parameter is set, with an exception instead of
    // a log entry.
    EXPECT_THROW(made<BoolExpression>("and"), std::invalid_argument);
}

TEST(BoolFunctionsTest, ConfigurationConversionAndTheBareBase) {
    testsupport::RecordingLog log;
    standard::file::configuration::Parameters::initGlobal();
    // Keys are found whatever their case, as Music finds music, and TRUE is accepted here although
    // BoolValue refuses it. Both yes and a missing key give false without a log entry.
    standard::file::configuration::Parameters::global()->init("music=TRUE\nsound=yes\n");
    const auto read = [](const char* name) { return made<GetBoolGameParameter>(text(name))->toBool(); };
    EXPECT_TRUE(read("Music"));
    EXPECT_FALSE(read("sound"));
    EXPECT_FALSE(read("missing"));

    EXPECT_FALSE(made<ValueToBool>(integer(0))->toBool());
    // NaN converts to true; the number 0 converts to false.
    EXPECT_TRUE(made<ValueToBool>(number(nan))->toBool());

    // The base function ignores its parameters without logging and stays true, even when given the
    // word false.
    BoolFunction bare;
    bare.setParameter(0, "false");
    EXPECT_TRUE(bare.toBool());
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace quorvent::scripts::functionBool
