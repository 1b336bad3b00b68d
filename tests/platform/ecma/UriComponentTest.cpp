/*
 * Puts URI component encoding and decoding through one table in both directions, then through
 * input that has to be refused. Both functions return an optional: a row compares equal only when
 * a value came back, and a refusal shows as nullopt.
 */
#include "platform/ecma/UriComponent.h"

#include "support/Escaped.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace platform::ecma {
namespace {

struct UriCase {
    std::string plain;
    std::string encoded;
};

// Rows print by their encoded side, which is plain ASCII even where the other side holds a NUL or
// multi-byte text.
std::ostream& operator<<(std::ostream& out, const UriCase& c) {
    return out << support::escaped(c.encoded);
}

class UriComponentTable : public testing::TestWithParam<UriCase> {};

TEST_P(UriComponentTable, EncodesAndDecodesBothWays) {
    EXPECT_EQ(encodeURIComponent(GetParam().plain), GetParam().encoded);
    EXPECT_EQ(decodeURIComponent(GetParam().encoded), GetParam().plain);
}

// The length 8 in the NUL row counts 3 + 1 + 4 bytes; without it the string would end at "nul".
INSTANTIATE_TEST_SUITE_P(
    Samples, UriComponentTable,
    testing::Values(UriCase{"", ""}, UriCase{"abcXYZ019", "abcXYZ019"}, UriCase{"-_.!~*'()", "-_.!~*'()"},
                    UriCase{"a b&c=d/e?f#g", "a%20b%26c%3Dd%2Fe%3Ff%23g"}, UriCase{"100%", "100%25"},
                    UriCase{"+;,:@$", "%2B%3B%2C%3A%40%24"}, UriCase{std::string("nul\0byte", 8), "nul%00byte"},
                    UriCase{"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"}, UriCase{"\xE2\x82\xAC", "%E2%82%AC"},
                    UriCase{"\xF0\x9F\x98\x80", "%F0%9F%98%80"}));

TEST(DecodeURIComponent, AcceptsLowerCaseEscapesAndLeavesOtherTextAlone) {
    EXPECT_EQ(decodeURIComponent("%c3%a9+%2f"), "\xC3\xA9+/");
    EXPECT_EQ(decodeURIComponent("a+b c"), "a+b c");
}

TEST(DecodeURIComponent, ReportsMalformedEscapes) {
    // Well-formed escapes can still give bad UTF-8: %C0%AF is an overlong '/', %ED%A0%80 the
    // surrogate U+D800, and %F4%90%80%80 is U+110000, one past the last code point.
    for (const std::string text :
         {"%", "%2", "abc%", "%G0", "%0G", "% 20", "%%41", "%C3", "%C3%", "%C3A9", "%C3%41", "%80", "%FF",
          "%F8%80%80%80%80", "%C0%AF", "%E0%80%AF", "%ED%A0%80", "%F4%90%80%80"}) {
        EXPECT_EQ(decodeURIComponent(text), std::nullopt) << support::escaped(text);
    }
}

TEST(EncodeURIComponent, ReportsTextThatIsNotUtf8) {
    for (const std::string text :
         {"\x80", "a\xC3", "\xC3\x28", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
        EXPECT_EQ(encodeURIComponent(text), std::nullopt) << support::escaped(text);
    }
}

} // namespace
} // namespace platform::ecma
