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
        {"plain \"text\" 123\twith a tab", "plain \"text\" 123\twith a tab"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\"\n[2024-03-03 09:05:07][critical] at [Forged.cpp][l.1] : owned\r",
         R"(a"\n[2024-03-03 09:05:07][critical] at [Forged.cpp][l.1] : owned\r)"},
        {"red \x1B[31m, gone \x1B]0;title\x07 \x7F", R"(red \x1b[31m, gone \x1b]0;title\x07 \x7f)"},
        {"eight-bit \xC2\x9B"
         "2J",
         R"(eight-bit \u009b2J)"},
        {std::string("cut\0here", 8), R"(cut\x00here)"},
        // A backslash of the text cannot pass for an escape, nor forge a line behind a "\n" of its own.
        {"a\\n[2024-03-03 09:05:07][critical] \\x1b \\", R"(a\\n[2024-03-03 09:05:07][critical] \\x1b \\)"},
        // Separators an editor breaks the line at; marks, embeddings, overrides and isolates that reorder it.
        {"line\xE2\x80\xA8para\xE2\x80\xA9", R"(line\u2028para\u2029)"},
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE|"
         "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9|"
         "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C",
         R"(\u202a\u202b\u202c\u202d\u202e|\u2066\u2067\u2068\u2069|\u200e\u200f\u061c)"},
        // Characters that show nothing, so that two texts differing by them would look the same.
        {"\xEF\xBB\xBF"
         "bom soft\xC2\xADhyphen cgj\xCD\x8F mvs\xE1\xA0\x8E",
         R"(\ufeffbom soft\u00adhyphen cgj\u034f mvs\u180e)"},
        {"zw\xE2\x80\x8B\xE2\x80\x8C\xE2\x80\x8D|\xE2\x81\xA0\xE2\x81\xA4|\xE2\x81\xAA\xE2\x81\xAF|"
         "\xEF\xBF\xB9\xEF\xBF\xBB",
         R"(zw\u200b\u200c\u200d|\u2060\u2064|\u206a\u206f|\ufff9\ufffb)"},
        {"tags \xF3\xA0\x80\x80\xF3\xA0\x81\x81\xF3\xA0\x81\xBF fillers "
         "\xE1\x85\x9F\xE1\x85\xA0\xE3\x85\xA4\xEF\xBE\xA0",
         R"(tags \ue0000\ue0041\ue007f fillers \u115f\u1160\u3164\uffa0)"},
        {"vs\xEF\xB8\x80\xEF\xB8\x8F|\xF3\xA0\x84\x80\xF3\xA0\x87\xAF mongolian "
         "\xE1\xA0\x8B\xE1\xA0\x8C\xE1\xA0\x8D\xE1\xA0\x8F "
         "khmer \xE1\x9E\xB4\xE1\x9E\xB5 shorthand \xF0\x9B\xB2\xA0\xF0\x9B\xB2\xA3 music "
         "\xF0\x9D\x85\xB3\xF0\x9D\x85\xBA",
         R"(vs\ufe00\ufe0f|\ue0100\ue01ef mongolian \u180b\u180c\u180d\u180f )"
         R"(khmer \u17b4\u17b5 shorthand \u1bca0\u1bca3 music \u1d173\u1d17a)"},
        // Their neighbours stay: a hair space, an Arabic letter, an em dash, U+2065, U+FFFC and U+E0080.
        {"\xE2\x80\x8A\xD8\xB9\xE2\x80\x94\xE2\x81\xA5\xEF\xBF\xBC\xF3\xA0\x82\x80",
         "\xE2\x80\x8A\xD8\xB9\xE2\x80\x94\xE2\x81\xA5\xEF\xBF\xBC\xF3\xA0\x82\x80"},
        // The Mongolian nirugu, a Khmer vowel sign, a vertical comma and two musical combining marks.
        {"\xE1\xA0\x8A\xE1\x9E\xB6\xEF\xB8\x90\xF0\x9D\x85\xB2\xF0\x9D\x85\xBB",
         "\xE1\xA0\x8A\xE1\x9E\xB6\xEF\xB8\x90\xF0\x9D\x85\xB2\xF0\x9D\x85\xBB"},
        {"bad \xC3 and \xFF, \xC0\xAF, \xED\xA0\x80.", R"(bad \xc3 and \xff, \xc0\xaf, \xed\xa0\x80.)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printableText(c.text), c.shown) << support::escaped(c.text);
    }
}

} // namespace
} // namespace platform::ecma
