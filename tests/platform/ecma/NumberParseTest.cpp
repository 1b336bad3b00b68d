/*
 * Compares three ways of reading a number from text. `parseInt` and `parseFloat` take the longest
 * valid prefix and ignore what follows, whereas `stringToNumber` must consume the whole text apart
 * from surrounding whitespace. Each has its own parameterized fixture over the shared `Reading`
 * cases, and all table results go through `expectSameNumber`. Text without a number gives NaN,
 * except that `stringToNumber` reads blank text as 0.
 */
#include "platform/ecma/NumberParse.h"

#include "support/Escaped.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <string>

namespace platform::ecma {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct Reading {
    const char* text;
    double value;
};

std::ostream& operator<<(std::ostream& out, const Reading& c) {
    return out << '"' << support::escaped(c.text) << '"';
}

// Compares more strictly than ==. An expected NaN is tested with `isnan`, as it equals nothing,
// and returns early; otherwise the sign bit is compared too, so "-0" must give -0.0 and not 0.0.
void expectSameNumber(double actual, double expected, const std::string& text) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << '"' << support::escaped(text) << "\" gave " << actual;
        return;
    }
    EXPECT_EQ(actual, expected) << '"' << text << '"';
    EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << '"' << text << "\" has the wrong sign";
}

class ParseIntTable : public testing::TestWithParam<Reading> {};

TEST_P(ParseIntTable, ReadsLikeTheRuntime) {
    expectSameNumber(parseInt(GetParam().text), GetParam().value, GetParam().text);
}

// Neither a point nor an exponent belongs to an integer, so "1e3" stops at 1. Leading whitespace
// includes Unicode spaces and the byte order mark; the "9" is a separate literal so that the hex
// escape before it ends.
INSTANTIATE_TEST_SUITE_P(Decimal, ParseIntTable,
                         testing::Values(Reading{"42", 42}, Reading{"  -17", -17}, Reading{"+8", 8}, Reading{"3.7", 3},
                                         Reading{"1e3", 1}, Reading{"12px", 12}, Reading{"007", 7}, Reading{"-0", -0.0},
                                         Reading{"\t\n\r\v\f 5", 5},
                                         Reading{"\xC2\xA0\xE2\x80\x83\xEF\xBB\xBF"
                                                 "9",
                                                 9},
                                         Reading{"123456789012345678901234567890", 123456789012345678901234567890.0}));

// The prefix may follow a sign but needs at least one hex digit after it. Seventeen F digits are
// 2^68 - 1, which rounds to 2^68 as a double.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, ParseIntTable,
                         testing::Values(Reading{"  -0x1F", -31}, Reading{"0XfF", 255}, Reading{"0xFF8000", 0xFF8000},
                                         Reading{"0x1g", 1}, Reading{"0xFFFFFFFFFFFFFFFFF", 295147905179352825856.0},
                                         Reading{"0x", nan}, Reading{"0xg", nan}));

INSTANTIATE_TEST_SUITE_P(NoNumber, ParseIntTable,
                         testing::Values(Reading{"", nan}, Reading{"   ", nan}, Reading{"abc", nan}, Reading{"-", nan},
                                         Reading{"+-1", nan}, Reading{"- 1", nan}, Reading{".5", nan},
                                         Reading{"Infinity", nan}, Reading{"\xC2", nan}));

// Both runs exceed the largest double, about 1.8e308; 300 hex digits reach nearly 2^1200.
TEST(ParseInt, OverlongDigitRunsBecomeInfinity) {
    EXPECT_EQ(parseInt(std::string(400, '9')), inf);
    EXPECT_EQ(parseInt("-0x" + std::string(300, 'f')), -inf);
}

class ParseFloatTable : public testing::TestWithParam<Reading> {};

TEST_P(ParseFloatTable, ReadsLikeTheRuntime) {
    expectSameNumber(parseFloat(GetParam().text), GetParam().value, GetParam().text);
}

// An exponent counts only if digits follow it, so "1e+" reads as 1. Hexadecimal is not recognized
// here: "0x1F" ends after the 0.
INSTANTIATE_TEST_SUITE_P(Decimal, ParseFloatTable,
                         testing::Values(Reading{"3.5abc", 3.5}, Reading{".5", 0.5}, Reading{"-.5", -0.5},
                                         Reading{"5.", 5}, Reading{"  +12.25  ", 12.25}, Reading{"0.1", 0.1},
                                         Reading{"-0", -0.0}, Reading{"1e3", 1000}, Reading{"1E-2x", 0.01},
                                         Reading{"2.5e+2", 250}, Reading{"1e", 1}, Reading{"1e+", 1},
                                         Reading{"1.2.3", 1.2}, Reading{"0x1F", 0}, Reading{"007.5", 7.5},
                                         Reading{"Infinity", inf}, Reading{"-Infinityx", -inf},
                                         Reading{"\xE3\x80\x80 4", 4}));

// Range is judged on the combined value, not on the exponent alone: "0.0001e309" is 1e305 and
// "100000e-328" is 1e-323, although 309 and -328 look out of reach. 2e-324 is less than half the
// smallest subnormal and becomes 0, and huge exponents must not overflow while being read.
INSTANTIATE_TEST_SUITE_P(OutOfRange, ParseFloatTable,
                         testing::Values(Reading{"1e400", inf}, Reading{"-1e400", -inf}, Reading{"0.0001e309", 1e305},
                                         Reading{"1e-400", 0}, Reading{"-1e-400", -0.0}, Reading{"2e-324", 0},
                                         Reading{"5e-324", 5e-324}, Reading{"100000e-328", 1e-323},
                                         Reading{"0e99999999999999999999", 0}, Reading{"1e99999999999999999999", inf},
                                         Reading{"0.000001e-99999999999999999999", 0}));

// Only the exact spelling "Infinity" is accepted, unlike `strtod`, which also takes "inf" and
// "nan".
INSTANTIATE_TEST_SUITE_P(NoNumber, ParseFloatTable,
                         testing::Values(Reading{"", nan}, Reading{"abc", nan}, Reading{".", nan}, Reading{"-.", nan},
                                         Reading{"e5", nan}, Reading{"infinity", nan}, Reading{"inf", nan},
                                         Reading{"nan", nan}, Reading{"+", nan}));

class StringToNumberTable : public testing::TestWithParam<Reading> {};

TEST_P(StringToNumberTable, ReadsTheWholeText) {
    expectSameNumber(stringToNumber(GetParam().text), GetParam().value, GetParam().text);
}

// Whitespace is allowed at both ends, here U+3000 before and U+2029 after the 4.
INSTANTIATE_TEST_SUITE_P(Numbers, StringToNumberTable,
                         testing::Values(Reading{"42", 42}, Reading{"  -2.5 \n", -2.5}, Reading{"+.5", 0.5},
                                         Reading{"5.", 5}, Reading{"1e3", 1000}, Reading{"007", 7}, Reading{"0x1F", 31},
                                         Reading{"0XfF", 255}, Reading{"-Infinity", -inf}, Reading{"", 0},
                                         Reading{" \t ", 0}, Reading{"-0", -0.0},
                                         Reading{"\xE3\x80\x80 4\xE2\x80\xA9", 4}));

// Several of these succeed as prefixes elsewhere: "12px" is 12 for both parsers above, and "-0x1F"
// is -31 for `parseInt`, but a signed hexadecimal is no number here.
INSTANTIATE_TEST_SUITE_P(NoNumber, StringToNumberTable,
                         testing::Values(Reading{"12px", nan}, Reading{"1e", nan}, Reading{"1.2.3", nan},
                                         Reading{"-0x1F", nan}, Reading{"0x", nan}, Reading{"0x1g", nan},
                                         Reading{".", nan}, Reading{"infinity", nan}, Reading{"1 2", nan},
                                         Reading{"\xC2", nan}));

} // namespace
} // namespace platform::ecma
