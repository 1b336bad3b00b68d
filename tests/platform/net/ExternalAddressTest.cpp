#include "platform/net/ExternalAddress.h"

#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::net::ExternalAddress;

TEST(ExternalAddressTest, OnlyWebAddressesAndFilesOfTheApplicationFolderAreAccepted) {
    platform::Folders::setApplication("/opt/skerrowin/content");
    const struct {
        const char* address;
        std::optional<std::string> refusal;
    } cases[] = {
        {"https://platform.test/cb.json?token=x", std::nullopt},
        {"HTTP://platform.test", std::nullopt},
        {"scenario/other.xml", std::nullopt},
        {"file:///opt/skerrowin/content/ex.json", std::nullopt},
        {"file://localhost/opt/skerrowin/content/a%20b.json", std::nullopt},
        {"https:///path", "no host in address"},
        {"http:platform.test", "no host in address"},
        {"javascript:alert(1)", "scheme \"javascript\" is not allowed"},
        {"ftp://platform.test/x", "scheme \"ftp\" is not allowed"},
        {"data:text/plain,x", "scheme \"data\" is not allowed"},
        {"file:///etc/passwd", "the file lies outside the application folder"},
        {"file:///opt/skerrowin/content/../secret", "the file lies outside the application folder"},
        {"file:///opt/skerrowin/content", "the file lies outside the application folder"},
        {"file://other.host/opt/skerrowin/content/x", "not a file of this machine"},
        {"../outside.xml", "parent folder in path"},
        {"/etc/passwd", "absolute path"},
        {"", "empty path"},
        {"a\\b", "backslash in path"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExternalAddress::refusal(c.address), c.refusal) << c.address;
    }
    platform::Folders::setApplication({});
}

} // namespace
