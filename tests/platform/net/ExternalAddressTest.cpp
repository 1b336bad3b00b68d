#include "platform/net/ExternalAddress.h"

#include "platform/Folders.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// The browser drops tabs and line breaks, reads "\\" as "/" and "%2e" as "." in a dot segment: every such
// spelling leads where the browser goes, and the browser is handed the address as it reads it.
TEST(ExternalAddressTest, AddressesAreReadAsTheBrowserReadsThem) {
    platform::Folders::setApplication("/opt/skerrowin/content");
    constexpr const char* outside = "the file lies outside the application folder";
    const struct {
        std::string address;
        std::string normalised;
        std::string refusal;
    } cases[] = {
        {"file:///opt/skerrowin/content/..\\..\\..\\etc\\hostname", "", outside},
        {"file:///opt/skerrowin/content/.\t./.\t./.\t./etc/hostname", "", outside},
        {"file:///opt/skerrowin/content/.\n./.\r./.\r\n./etc/hostname", "", outside},
        {"file:///opt/skerrowin/content/%2e%2e/%2E%2e/.%2e/etc/hostname", "", outside},
        {"file:///opt/skerrowin/content/%2e./%2E./etc", "", outside},
        // The browser's ".." take away "a%2Fb%2Fc" whole, and two more.
        {"file:///opt/skerrowin/content/a%2Fb%2Fc/../../../etc/passwd", "", outside},
        // A "%2F" the browser keeps would be a separator in the file's name.
        {"file:///opt/skerrowin/content/%2e%2e%2f%2e%2e%2fetc", "", "an encoded \"/\" or zero byte in a file address"},
        {"file:///opt/skerrowin/content/a%00", "", "an encoded \"/\" or zero byte in a file address"},
        {"file:///C:/../opt/skerrowin/content/x", "", "a drive letter in a file address"},
        {"file://c|/opt/skerrowin/content/x", "", "a drive letter in a file address"},
        {"file:/etc/passwd", "", outside},
        {"file:etc/passwd", "", outside},
        {"file:////etc/passwd", "", outside},
        {"file://127.0.0.1/opt/skerrowin/content/x", "", "not a file of this machine"},
        {"file:///opt/skerrowin/content/a\x01z", "", "a control character in the address"},
        {"fi\tle:///etc/passwd", "", "a control character in the address"},
        {" file:///opt/skerrowin/content/x", "", "scheme or drive in path"},
        {"..\\..\\etc\\hostname", "", "backslash in path"},
        {".\t./.\t./etc/hostname", "", "a control character in the address"},
        {"page.html?a=1\n", "", "a control character in the address"},
        {"https:///platform.test/x", "", "no host in address"},
        {"http://user@:80/x", "", "no host in address"},
        {"file:///opt/skerrowin/content/a/../b.html?x=/../..#y", "file:///opt/skerrowin/content/b.html?x=/../..#y", ""},
        {"file://LOCALHOST/opt/skerrowin/content/a%20b.json", "file:///opt/skerrowin/content/a%20b.json", ""},
        {"file:\\\\\\opt\\skerrowin\\content\\pages\\p.html", "file:///opt/skerrowin/content/pages/p.html", ""},
        {"file:/opt/skerrowin/content/pages/%2E/p.html/.\t", "file:///opt/skerrowin/content/pages/p.html/", ""},
        {"https://platform.test/a/./b/%2E%2E/c\n ", "https://platform.test/a/c", ""},
        {"http:\\\\platform.test\\a?b\\c", "http://platform.test/a?b\\c", ""},
        {"HTTP://platform.test", "http://platform.test/", ""},
        // A relative path is a file's name as written: ApplicationFileAddress encodes every "%".
        {"%2e%2e/%2e%2e/etc/hostname", "%2e%2e/%2e%2e/etc/hostname", ""},
    };
    for (const auto& c : cases) {
        std::string refusal;
        EXPECT_EQ(ExternalAddress::normalised(c.address, refusal).value_or(""), c.normalised) << c.address;
        EXPECT_EQ(refusal, c.refusal) << c.address;
        EXPECT_EQ(ExternalAddress::refusal(c.address).value_or(""), c.refusal) << c.address;
    }
    platform::Folders::setApplication({});
}

// The browser follows links: a file address is inside the folder also once they are followed.
TEST(ExternalAddressTest, AFileReachedThroughALinkOutOfTheFolderIsRefused) {
    testsupport::TempHome home;
    const auto folder = home.home() / "content";
    std::filesystem::create_directories(folder / "pages");
    std::filesystem::create_directory_symlink(home.home(), folder / "out");
    platform::Folders::setApplication(folder);
    std::string refusal;
    EXPECT_FALSE(ExternalAddress::applicationFile("file://" + (folder / "out/secret.html").string(), refusal));
    EXPECT_EQ(refusal, "the file lies outside the application folder");
    EXPECT_EQ(ExternalAddress::applicationFile("file://" + (folder / "pages/p.html").string(), refusal),
              std::filesystem::path("pages/p.html"));
    platform::Folders::setApplication({});
}

} // namespace
