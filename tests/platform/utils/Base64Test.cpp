/*
 * Pins down the text form in both directions: fixed pairs for decoding, a list of malformed texts
 * that must be refused, then encoding checked against the decoder. Refusal is an empty optional,
 * which stays distinct from the empty result of decoding an empty text.
 */
#include "platform/utils/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

using platform::utils::Base64;

namespace {
// Turns the bytes into a string so that cases can be compared with literals, and passes a refusal
// on as `nullopt`.
std::optional<std::string> decoded(const char* text) {
    const auto bytes = Base64::decode(text);
    return bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end())) : std::nullopt;
}
} // namespace

TEST(Base64Test, DecodesTheStandardAlphabetWithItsPadding) {
    EXPECT_EQ(decoded(""), "");
    EXPECT_EQ(decoded("TQ=="), "M");
    EXPECT_EQ(decoded("TWE="), "Ma");
    EXPECT_EQ(decoded("TWFu"), "Man");
    EXPECT_EQ(decoded("iVBORw0KGgo="), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(decoded("+/+/"), "\xfb\xff\xbf");
}

TEST(Base64Test, RefusesWhatIsNotBase64) {
    for (const char* text : {"TWF", "TWFuA", "T===", "TQ=a", "=QQQ", "TW\nFu", "TWF-", "TW_u", "TWF\xC3\xA9"}) {
        EXPECT_EQ(decoded(text), std::nullopt) << text;
    }
}

// The text written is the one the reader takes back to the same bytes, whatever their length.
TEST(Base64Test, WritesWhatItReadsBackOnSeededRandomBytes) {
    EXPECT_EQ(Base64::encode(std::vector<std::uint8_t>{'M', 'a'}), "TWE=");
    EXPECT_EQ(Base64::encode(std::vector<std::uint8_t>{0xfb, 0xff, 0xbf, 'M'}), "+/+/TQ==");
    // The fixed seed gives the same bytes on each run; lengths 0 to 199 cover all three remainders
    // of a division by three, and so each form of padding.
    std::mt19937 random(87);
    for (std::size_t length = 0; length < 200; ++length) {
        std::vector<std::uint8_t> bytes(length);
        for (auto& byte : bytes) {
            byte = static_cast<std::uint8_t>(random());
        }
        const std::string text = Base64::encode(bytes);
        EXPECT_EQ(text.size(), Base64::encodedSize(length));
        EXPECT_EQ(Base64::decode(text), bytes) << length;
    }
}
