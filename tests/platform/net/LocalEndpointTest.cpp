#include "platform/net/LocalEndpoint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform::net {
namespace {

// Addresses of this machine and its network, under each name and form the browser writes, and the services they
// are; addresses elsewhere are none.
TEST(LocalEndpointTest, NamesTheServiceOfAnAddressOfThisMachineOrItsNetwork) {
    const struct {
        std::string address;
        std::optional<std::string> host;
        std::uint16_t port;
        bool loopback;
    } cases[] = {
        {"http://127.0.0.1:8090/tracker/tracker.html", "127.0.0.1", 8090, true},
        {"https://127.3.4.5/", "127.3.4.5", 443, true},
        {"http://user:secret@localhost:81/", "localhost", 81, true},
        {"http://app.localhost./", "app.localhost", 80, true},
        {"http://[::1]:9000/", "[::1]", 9000, true},
        {"http://[::ffff:7f00:1]:9000/", "[::ffff:7f00:1]", 9000, true},
        {"http://10.1.2.3/", "10.1.2.3", 80, false},
        {"http://172.31.255.255/", "172.31.255.255", 80, false},
        {"http://192.168.0.10:8080/", "192.168.0.10", 8080, false},
        {"http://169.254.169.254/", "169.254.169.254", 80, false},
        {"http://0.0.0.0:5000/", "0.0.0.0", 5000, false},
        {"http://[::]:5000/", "[::]", 5000, false},
        {"http://[fd12::1]/", "[fd12::1]", 80, false},
        {"http://[fe80::1]/", "[fe80::1]", 80, false},
        {"http://[::ffff:c0a8:1]/", "[::ffff:c0a8:1]", 80, false},
        {"http://172.32.0.1/", std::nullopt, 0, false},
        {"http://192.169.0.1/", std::nullopt, 0, false},
        {"https://example.org/", std::nullopt, 0, false},
        {"http://localhost.example.org/", std::nullopt, 0, false},
        {"http://[2001:db8::1]/", std::nullopt, 0, false},
        {"https://application.invalid/pages/a.html", std::nullopt, 0, false},
        {"ftp://127.0.0.1/", std::nullopt, 0, false},
        {"data:text/plain,127.0.0.1", std::nullopt, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto endpoint = LocalEndpoint::of(c.address);
        ASSERT_EQ(endpoint.has_value(), c.host.has_value());
        if (endpoint) {
            EXPECT_EQ(endpoint->host, *c.host);
            EXPECT_EQ(endpoint->port, c.port);
            EXPECT_EQ(endpoint->loopback, c.loopback);
        }
    }
}

// One service is one port of one host, or of this machine under any of its names.
TEST(LocalEndpointTest, OneServiceIsOnePortOfOneHost) {
    const auto own = *LocalEndpoint::of("http://127.0.0.1:8090/");
    const struct {
        std::string address;
        bool same;
    } cases[] = {
        {"http://127.0.0.1:8090/xAPI/", true}, {"http://localhost:8090/", true},    {"http://[::1]:8090/", true},
        {"https://127.0.0.1:8091/", false},    {"http://192.168.0.1:8090/", false}, {"http://127.0.0.1/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(LocalEndpoint::of(c.address)->sameAs(own), c.same);
    }
    const auto lan = *LocalEndpoint::of("http://192.168.0.1:8090/");
    EXPECT_FALSE(LocalEndpoint::of("http://192.168.0.2:8090/")->sameAs(lan));
}

} // namespace
} // namespace platform::net
