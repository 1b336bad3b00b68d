/*
 * Checks the decimal functions of the scripts: constants read from text, arithmetic, random draws,
 * configuration values and conversions. Most tests build a function and pass it to one helper that
 * reads its value and compares it, with NaN treated as a result like any other. Unreadable text
 * and division by zero give NaN or an infinity and no exception.
 */
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionFloat/FloatFunction.h"
#include "quorvent/scripts/functionFloat/FloatValue.h"
#include "quorvent/scripts/functionFloat/functions/GetFloatGameParameter.h"
#include "quorvent/scripts/functionFloat/functions/Randomize.h"
#include "quorvent/scripts/functionFloat/functions/ValueToFloat.h"
#include "quorvent/scripts/functionFloat/operators/FloatAdd.h"
#include "quorvent/scripts/functionFloat/operators/FloatDivide.h"
#include "quorvent/scripts/functionFloat/operators/FloatMultiply.h"
#include "quorvent/scripts/functionFloat/operators/FloatSubstract.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/RecordingLog.h"
#include "support/ScopedRandom.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace quorvent::scripts::functionFloat {
namespace {

using namespace functions;
using namespace operators;
using testsupport::scripts::made;
constexpr auto number = testsupport::scripts::numberValue;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// NaN is unequal to itself, so an expected NaN needs its own check; infinities compare normally.
// The value is read exactly once, which matters for Randomize, where every read uses up a draw.
void expectNumber(const Component& function, double expected) {
    const double actual = function.getValue().toNumber();
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    } else {
        EXPECT_EQ(actual, expected);
    }
}

TEST(FloatValueTest, ReadsTheLeadingNumberOfItsTextWithoutErrors) {
    testsupport::RecordingLog log;
    // Reading stops at the first character that does not fit, so 12abc gives 12, and spaces around
    // the number are ignored. Text without a leading number gives NaN, as do null and a boolean,
    // while a plain number is taken as it is.
    const struct {
        ScriptValue text;
        double value;
    } cases[] = {{"2.5", 2.5}, {" 3e2 ", 300}, {"12abc", 12},  {"-.5", -0.5}, {"Infinity", inf},
                 {"abc", nan}, {"", nan},      {nullptr, nan}, {7, 7},        {true, nan}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toText());
        expectNumber(*made<FloatValue>(c.text), c.value);
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST(FloatValueTest, ConversionsOfTheNumber) {
    // toInt() rounds down, so -2.5 gives -3, and then keeps the low 32 bits as a signed number:
    // 4294967301 gives 5 and 2147483648 gives -2147483648. NaN and infinity give 0. Just the two
    // zeros are false here, so NaN counts as true.
    const struct {
        double value;
        std::int32_t integer;
        bool truth;
        std::string text;
    } cases[] = {
        {nan, 0, true, "NaN"},
        {0, 0, false, "0"},
        {-0.0, 0, false, "0"},
        {3.0, 3, true, "3"},
        {2.7, 2, true, "2.7"},
        {-2.5, -3, true, "-2.5"},
        {4294967296.0 + 5, 5, true, "4294967301"},
        {2147483648.0, -2147483648, true, "2147483648"},
        {-inf, 0, true, "-Infinity"},
        {1e21, -559939584, true, "1e+21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = number(c.value);
        EXPECT_EQ(value->toInt(), c.integer);
        EXPECT_EQ(value->toBool(), c.truth);
        EXPECT_EQ(value->toString(), c.text);
    }
    // A value that was never set is NaN, not 0.
    EXPECT_TRUE(std::isnan(FloatValue().toFloat()));
}

TEST(FloatOperatorsTest, ComputeInDoublePrecision) {
    const struct {
        std::shared_ptr<Component> function;
        double value;
    } cases[] = {
        {made<FloatAdd>(number(0.1), number(0.2)), 0.30000000000000004},
        {made<FloatSubstract>(number(1), number(3.5)), -2.5},
        {made<FloatMultiply>(number(-2), number(0.25)), -0.5},
        {made<FloatDivide>(number(1), number(0)), inf},
        {made<FloatDivide>(number(-1), number(0)), -inf},
        {made<FloatDivide>(number(0), number(0)), nan},
        {made<FloatAdd>(number(nan), number(1)), nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function->getClassName());
        expectNumber(*c.function, c.value);
    }
    // The text keeps enough digits to show the rounding error of the sum.
    EXPECT_EQ(made<FloatAdd>(number(0.1), number(0.2))->toString(), "0.30000000000000004");
}

TEST(RandomizeTest, DrawsBetweenItsBoundsOrZeroAndAHundred) {
    testsupport::RecordingLog log;
    // Each evaluation takes the next draw and scales it as low + draw * (high - low). Without
    // bounds this gives 25 and then 75 from the same object, so results are not cached. For 10 and
    // 20 a draw of 0.5 gives 15, and reversed bounds give the same.
    const testsupport::ScopedRandom draws({0.25, 0.75, 0.5, 0.5, 0.5});
    Randomize unbounded;
    expectNumber(unbounded, 25);
    expectNumber(unbounded, 75);
    expectNumber(*made<Randomize>(number(10), number(20)), 15);
    expectNumber(*made<Randomize>(number(5), number(5)), 5);
    expectNumber(*made<Randomize>(number(20), number(10)), 15);

    // Never evaluated, so it needs no draw; it shows that a third parameter is refused and logged.
    auto bounded = made<Randomize>(number(1), number(2));
    bounded->setParameter(2, number(9));
    EXPECT_TRUE(log.contains(
        "error", "ERROR in component type : [class Randomize]setParameter() => Invalid index : 2 --- value : 9"));
}

TEST(FloatFunctionsTest, ConfigurationConversionAndTheBareBase) {
    testsupport::RecordingLog log;
    standard::file::configuration::Parameters::initGlobal();
    standard::file::configuration::Parameters::global()->init("speed=0.75\n");
    expectNumber(*made<GetFloatGameParameter>(made<functionString::StringValue>("Speed")), 0.75);
    // A missing number reads as NaN, so it cannot be mistaken for a configured 0.
    expectNumber(*made<GetFloatGameParameter>(made<functionString::StringValue>("missing")), nan);

    expectNumber(*made<ValueToFloat>(made<functionBool::BoolValue>("true")), 1);
    expectNumber(*made<ValueToFloat>(made<functionInt::IntValue>("-4")), -4);

    // The base function ignores the 5 without logging and keeps giving 0.
    FloatFunction bare;
    bare.setParameter(0, 5);
    expectNumber(bare, 0);
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace quorvent::scripts::functionFloat
