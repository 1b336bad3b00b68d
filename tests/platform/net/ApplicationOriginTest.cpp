#include "platform/net/ApplicationOrigin.h"

#include "platform/Folders.h"
#include "platform/net/AddressPolicy.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::net::AddressPolicy;
using platform::net::AddressUse;
using platform::net::ApplicationOrigin;

// A relative path names a file by its name as written: what the browser would read as a dot segment or
// drop is encoded, or refused, so that the request for the address asks for the same file.
TEST(ApplicationOriginTest, TheRequestForTheAddressAsksForTheFileThePathNames) {
    testsupport::TempHome home;
    platform::Folders::setApplication(home.home());
    std::filesystem::create_directory_symlink(home.home().parent_path(), home.home() / "out");
    const struct {
        const char* relative;
        std::string address;
        std::string error;
    } cases[] = {
        {"%2e%2e/%2E%2e/etc/host name?x#y", "https://application.invalid/%252e%252e/%252E%252e/etc/host%20name?x#y",
         ""},
        {"pages/p\xC3\xA9.html", "https://application.invalid/pages/p%C3%A9.html", ""},
        {"pages\\..\\..\\x", "", "path refused: backslash in path"},
        {".\t./.\t./etc/hostname", "", "path refused: a control character in the address"},
        {"page.html?a=\n", "", "path refused: a control character in the address"},
        {"out/x.html", "", "path refused: leads out of its folder"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto address = ApplicationOrigin::address(c.relative, error);
        EXPECT_EQ(address.value_or(""), c.address) << c.relative;
        EXPECT_EQ(error, c.error) << c.relative;
        if (address) {
            const std::string path(c.relative);
            EXPECT_EQ(AddressPolicy::judge(AddressUse::request, *address).file,
                      std::filesystem::path(path.substr(0, path.find('?'))));
        }
    }
    platform::Folders::setApplication({});
}

} // namespace
