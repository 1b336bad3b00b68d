#include "platform/utils/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using platform::utils::Base64;

namespace {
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
