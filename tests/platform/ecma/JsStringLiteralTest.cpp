/*
 * Checks that `jsStringLiteral` turns UTF-8 text into a double-quoted JavaScript literal that can
 * also stand inside an HTML script element. Quotes, backslashes, control characters, angle
 * brackets, ampersands and the separators U+2028 and U+2029 come out escaped, while other valid
 * UTF-8 passes unchanged.
 */
#include "platform/ecma/JsStringLiteral.h"

#include "support/Escaped.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace platform::ecma {
namespace {

struct LiteralCase {
    std::string text;
    std::string literal;
};

std::ostream& operator<<(std::ostream& out, const LiteralCase& c) {
    return out << support::escaped(c.text);
}

class JsStringLiteralTable : public testing::TestWithParam<LiteralCase> {};

TEST_P(JsStringLiteralTable, EscapesWhatCouldEndTheLiteralOrTheScript) {
    EXPECT_EQ(jsStringLiteral(GetParam().text), GetParam().literal);
}

// The explicit length 10 keeps the embedded NUL, at which a plain C string would end. In the last
// case `\xED\xA0\x80` encodes a surrogate, which UTF-8 forbids, so its three bytes and the `\xFF`
// give four replacement characters.
INSTANTIATE_TEST_SUITE_P(
    Samples, JsStringLiteralTable,
    testing::Values(LiteralCase{"", R"("")"}, LiteralCase{"plain text 123", R"("plain text 123")"},
                    LiteralCase{R"(say "hi")", R"("say \"hi\"")"}, LiteralCase{R"(a\b)", R"("a\\b")"},
                    LiteralCase{R"(\")", R"("\\\"")"}, LiteralCase{"it's", R"("it\u0027s")"},
                    LiteralCase{"line\nbreak\r\ttab\b\f", R"("line\nbreak\r\ttab\b\f")"},
                    LiteralCase{std::string("nul\0bell\x07\x7F", 10), R"("nul\u0000bell\u0007\u007F")"},
                    LiteralCase{"\xE2\x80\xA8 and \xE2\x80\xA9", R"("\u2028 and \u2029")"},
                    LiteralCase{"</script><script>", R"("\u003C/script\u003E\u003Cscript\u003E")"},
                    LiteralCase{"<!-- a & b -->", R"("\u003C!-- a \u0026 b --\u003E")"},
                    LiteralCase{"`${x}`", R"("`${x}`")"},
                    LiteralCase{"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "\"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\""},
                    LiteralCase{"bad \xC3 and \xFF\xED\xA0\x80", R"("bad \uFFFD and \uFFFD\uFFFD\uFFFD\uFFFD")"}));

} // namespace
} // namespace platform::ecma
