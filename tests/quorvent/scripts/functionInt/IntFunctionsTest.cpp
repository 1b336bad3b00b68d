/*
 * Pins down how 32-bit script integers are read from loose text, combined by arithmetic
 * components, converted and looked up in the configuration. The tests build components with made
 * and read results through getValue or toInt, mostly from tables of inputs and expected numbers. A
 * RecordingLog declared at the start of a test gathers what the components report, which tells
 * rejected input from input accepted quietly. The configuration test fills the global Parameters
 * object itself before anything reads it.
 */
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionFloat/FloatValue.h"
#include "quorvent/scripts/functionInt/IntFunction.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/scripts/functionInt/functions/GetIntGameParameter.h"
#include "quorvent/scripts/functionInt/functions/ValueToInt.h"
#include "quorvent/scripts/functionInt/operators/IntAdd.h"
#include "quorvent/scripts/functionInt/operators/IntDivide.h"
#include "quorvent/scripts/functionInt/operators/IntModulo.h"
#include "quorvent/scripts/functionInt/operators/IntMultiply.h"
#include "quorvent/scripts/functionInt/operators/IntSubstract.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace quorvent::scripts::functionInt {
namespace {

using namespace functions;
using namespace operators;
using testsupport::scripts::made;
constexpr auto integer = testsupport::scripts::intValue;

constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();

TEST(IntValueTest, ReadsTheLeadingIntegerOfItsTextWrappedTo32Bits) {
    testsupport::RecordingLog log;
    // Values wrap modulo 2^32: 4294967301 is 2^32 + 5 and gives 5, while 2147483648 is one above
    // intMax and lands on intMin. The twenty nines first round to the double 10^20, whose
    // remainder modulo 2^32 is 1661992960; exact integer arithmetic would give 1661992959. A
    // leading zero stays decimal, so 010 is 10 and not 8.
    const struct {
        ScriptValue text;
        std::int32_t value;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"010", 10},
        {"3.9", 3},
        {"12abc", 12},
        {" \t+8", 8},
        {"4294967301", 5},
        {"2147483648", intMin},
        {"-2147483649", intMax},
        {3.9, 3},
        {"99999999999999999999", 1661992960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toText());
        EXPECT_EQ(made<IntValue>(c.text)->toInt(), c.value);
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST(IntValueTest, ATextWithoutIntegerIsAParameterErrorAndKeepsTheValue) {
    testsupport::RecordingLog log;
    // The default ScriptValue is null, and true is not read as 1. Each of these inputs adds one
    // error, which makes the four entries counted below; the untouched IntValue adds none.
    for (const ScriptValue& text : {ScriptValue("abc"), ScriptValue(""), ScriptValue(), ScriptValue(true)}) {
        auto value = integer(9);
        value->setParameter(0, text);
        EXPECT_EQ(value->toInt(), 9);
    }
    EXPECT_EQ(IntValue().toInt(), 0);
    EXPECT_EQ(log.entries().size(), 4u);
    EXPECT_TRUE(log.contains(
        "error", "ERROR in component type : [class IntValue]setParameter() => Invalid index : 0 --- value : abc"));
    EXPECT_TRUE(log.contains(
        "error", "ERROR in component type : [class IntValue]setParameter() => Invalid index : 0 --- value : null"));
}

TEST(IntValueTest, Conversions) {
    const auto negative = integer(-15);
    EXPECT_EQ(negative->toString(), "-15");
    EXPECT_EQ(negative->toFloat(), -15.0);
    EXPECT_TRUE(negative->toBool());
    EXPECT_FALSE(integer(0)->toBool());
    EXPECT_TRUE(integer(-1)->toBool());
}

TEST(IntOperatorsTest, WrapIn32BitsAndDivideByZeroToZero) {
    // Quotients round down, so -7 / 2 is -4, but a remainder takes the sign of the dividend, so -7
    // modulo 3 is -1. The square of intMax is 2^62 - 2^32 + 1, which wraps to 1; a double would
    // lose that last 1. Dividing intMin by -1 overflows a plain 32-bit division, so the wrapped
    // results intMin and 0 are fixed here.
    const struct {
        std::shared_ptr<Component> function;
        std::int32_t value;
    } cases[] = {
        {made<IntAdd>(integer(2), integer(3)), 5},
        {made<IntAdd>(integer(intMax), integer(1)), intMin},
        {made<IntAdd>(integer(intMin), integer(intMin)), 0},
        {made<IntSubstract>(integer(intMin), integer(1)), intMax},
        {made<IntSubstract>(integer(3), integer(10)), -7},
        {made<IntMultiply>(integer(65536), integer(65536)), 0},
        {made<IntMultiply>(integer(intMax), integer(intMax)), 1},
        {made<IntMultiply>(integer(-3), integer(7)), -21},
        {made<IntDivide>(integer(7), integer(2)), 3},
        {made<IntDivide>(integer(-7), integer(2)), -4},
        {made<IntDivide>(integer(7), integer(-2)), -4},
        {made<IntDivide>(integer(5), integer(0)), 0},
        {made<IntDivide>(integer(0), integer(0)), 0},
        {made<IntDivide>(integer(intMin), integer(-1)), intMin},
        {made<IntModulo>(integer(7), integer(3)), 1},
        {made<IntModulo>(integer(-7), integer(3)), -1},
        {made<IntModulo>(integer(7), integer(-3)), 1},
        {made<IntModulo>(integer(5), integer(0)), 0},
        {made<IntModulo>(integer(intMin), integer(-1)), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function->getClassName());
        // The dereference needs a numeric value, so even division by zero has to yield the number
        // 0 and not null.
        EXPECT_EQ(*c.function->getValue().asNumber(), c.value);
    }
}

TEST(IntFunctionsTest, ConfigurationConversionAndTheBareBase) {
    testsupport::RecordingLog log;
    standard::file::configuration::Parameters::initGlobal();
    // The global object must exist before it is filled. Of these entries, huge keeps its full text
    // in getValue and wraps to 5 only in toInt, and abc reads as null just like a missing name.
    standard::file::configuration::Parameters::global()->init("lives=12\nname=abc\nhuge=4294967301\n");
    const auto read = [](const char* name) {
        return made<GetIntGameParameter>(made<functionString::StringValue>(name));
    };
    EXPECT_EQ(read("Lives")->getValue().toText(), "12");
    EXPECT_EQ(read("huge")->getValue().toText(), "4294967301");
    EXPECT_EQ(read("huge")->toInt(), 5);
    EXPECT_TRUE(read("name")->getValue().isNull());
    EXPECT_TRUE(read("missing")->getValue().isNull());
    EXPECT_EQ(read("missing")->toInt(), 0);

    auto floatValue = std::make_shared<functionFloat::FloatValue>();
    floatValue->setValue(2.7);
    EXPECT_EQ(made<ValueToInt>(floatValue)->toInt(), 2);
    // -2.5 becomes -3, which shows rounding down; cutting off the fraction would give -2.
    floatValue->setValue(-2.5);
    EXPECT_EQ(made<ValueToInt>(floatValue)->toInt(), -3);
    EXPECT_EQ(made<ValueToInt>(made<functionBool::BoolValue>("true"))->toInt(), 1);

    IntFunction bare;
    // The base function ignores this parameter without logging and still reads as 0. The empty log
    // at the end also covers the unreadable and missing configuration entries above.
    bare.setParameter(1, 5);
    EXPECT_EQ(bare.getValue().toText(), "0");
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace quorvent::scripts::functionInt
