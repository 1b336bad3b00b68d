#include "platform/ecma/PrintableText.h"

#include "support/Escaped.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::ecma {
namespace {

TEST(PrintableText, WritesWhatCouldStartALineOrDriveATerminalAsEscapes) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain \"text\" \\ 123\twith a tab", "plain \"text\" \\ 123\twith a tab"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\"\n[2024-03-03 09:05:07][critical] at [Forged.cpp][l.1] : owned\r",
         R"(a"\n[2024-03-03 09:05:07][critical] at [Forged.cpp][l.1] : owned\r)"},
        {"red \x1B[31m, gone \x1B]0;title\x07 \x7F", R"(red \x1b[31m, gone \x1b]0;title\x07 \x7f)"},
        {"eight-bit \xC2\x9B"
         "2J",
         R"(eight-bit \u009b2J)"},
        {std::string("cut\0here", 8), R"(cut\x00here)"},
        {"bad \xC3 and \xFF, \xC0\xAF, \xED\xA0\x80.", R"(bad \xc3 and \xff, \xc0\xaf, \xed\xa0\x80.)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printableText(c.text), c.shown) << support::escaped(c.text);
    }
}

} // namespace
} // namespace platform::ecma
