#include "platform/net/MaskedAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::net {
namespace {

TEST(MaskedAddressTest, QueryAndFragmentValuesAndUserInformationAreMasked) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://host.test/page.html", "https://host.test/page.html"},
        {"https://host.test/page.html?token=abc&mode&code=x=y", "https://host.test/page.html?token=***&mode&code=***"},
        {"https://u:secret@host.test/a?b=c#k=v&w", "https://***@host.test/a?b=***#k=***&w"},
        {"https://host.test/a#frag?x=1", "https://host.test/a#frag?x=***"},
        {"https://host.test/@me?x=", "https://host.test/@me?x=***"},
        {"file:///tmp/page.html?session=1", "file:///tmp/page.html?session=***"},
        {"", ""},
    };
    for (const auto& [address, masked] : cases) {
        EXPECT_EQ(maskedAddress(address), masked) << address;
    }
}

} // namespace
} // namespace platform::net
