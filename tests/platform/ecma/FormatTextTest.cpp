#include "platform/ecma/FormatText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace platform::ecma {
namespace {

TEST(FormatText, NumbersReadAsTheRuntimeWritesThem) {
    EXPECT_EQ(formatText("{} {} {} {}", 0.1, 3, std::int64_t{-7}, 1e21), "0.1 3 -7 1e+21");
    EXPECT_EQ(formatText("{}", std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(formatText("{} {}", std::uint32_t{4294967295u}, 2.5f), "4294967295 2.5");
}

TEST(FormatText, TextsBooleansAndCharactersPassAsThemselves) {
    const std::string name = "walker";
    EXPECT_EQ(formatText("{}/{}/{}/{}", name, std::string_view("a"), true, 'x'), "walker/a/true/x");
    EXPECT_EQ(formatText("Entry {} failed", inQuotes(name)), "Entry \"walker\" failed");
}

// An id of megabytes from a file or a page makes no log line of megabytes.
TEST(FormatTextTest, LongQuotedTextsAreCutBeforeACharacterWithTheirSize) {
    const std::string atCap(maxQuotedBytes, 'a');
    const std::string eAcute = "\xC3\xA9";
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", "\"\""},
        {atCap, "\"" + atCap + "\""},
        {atCap + "b", "\"" + atCap + "...\" (1025 bytes)"},
        // The cap falls inside the two bytes of a letter, which goes whole to the part cut.
        {std::string(maxQuotedBytes - 1, 'a') + eAcute,
         "\"" + std::string(maxQuotedBytes - 1, 'a') + "...\" (1025 bytes)"},
        {std::string(8 << 20, 'i'), "\"" + std::string(maxQuotedBytes, 'i') + "...\" (8388608 bytes)"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(inQuotes(entry.text), entry.quoted) << entry.text.size();
    }
}

} // namespace
} // namespace platform::ecma
