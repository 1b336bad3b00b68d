/*
 * Checks how `formatText` fills each `{}` in turn from arguments of mixed types, with numbers in
 * ECMAScript notation.
 */
#include "platform/ecma/FormatText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace platform::ecma {
namespace {

TEST(FormatText, NumbersReadAsTheRuntimeWritesThem) {
    // From 1e21 upward the notation turns exponential, with an explicit plus sign.
    EXPECT_EQ(formatText("{} {} {} {}", 0.1, 3, std::int64_t{-7}, 1e21), "0.1 3 -7 1e+21");
    EXPECT_EQ(formatText("{}", std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(formatText("{} {}", std::uint32_t{4294967295u}, 2.5f), "4294967295 2.5");
}

TEST(FormatText, TextsBooleansAndCharactersPassAsThemselves) {
    const std::string name = "walker";
    EXPECT_EQ(formatText("{}/{}/{}/{}", name, std::string_view("a"), true, 'x'), "walker/a/true/x");
    // `inQuotes` adds the quotation marks; a bare string gets none.
    EXPECT_EQ(formatText("Entry {} failed", inQuotes(name)), "Entry \"walker\" failed");
}

} // namespace
} // namespace platform::ecma
