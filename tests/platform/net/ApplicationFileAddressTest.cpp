#include "platform/net/ApplicationFileAddress.h"

#include "platform/Folders.h"
#include "platform/net/AddressPolicy.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::net::AddressPolicy;
using platform::net::AddressUse;
using platform::net::ApplicationFileAddress;

// A relative path names a file by its name as written: what the browser would read as a dot segment or
// drop is encoded, or refused, so that the browser reads the same file.
TEST(ApplicationFileAddressTest, TheBrowserReadsTheFileThePathNames) {
    testsupport::TempHome home;
    platform::Folders::setApplication(home.home());
    const auto folder = std::filesystem::weakly_canonical(home.home()).string();
    const struct {
        const char* relative;
        std::string address;
        std::string error;
    } cases[] = {
        {"%2e%2e/%2E%2e/etc/host name?x#y", "file://" + folder + "/%252e%252e/%252E%252e/etc/host%20name?x#y", ""},
        {"pages\\..\\..\\x", "", "path refused: backslash in path"},
        {".\t./.\t./etc/hostname", "", "path refused: a control character in the address"},
        {"page.html?a=\n", "", "path refused: a control character in the address"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto address = ApplicationFileAddress::resolve(c.relative, error);
        EXPECT_EQ(address.value_or(""), c.address) << c.relative;
        EXPECT_EQ(error, c.error) << c.relative;
        if (address) {
            EXPECT_EQ(AddressPolicy::judge(AddressUse::asset, *address).file,
                      std::filesystem::path("%2e%2e/%2E%2e/etc/host name"));
        }
    }
    platform::Folders::setApplication({});
}

} // namespace
