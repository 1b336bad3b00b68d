#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// Where a web address leads when it leads to this machine or its local network: a loopback, private, link-local or
// unspecified address (127.0.0.0/8, 10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16, 169.254.0.0/16, 0.0.0.0/8, ::1, ::,
// fc00::/7, fe80::/10, and IPv4 ones written as IPv6), or a name of this machine ("localhost" and the names below
// it). The host is read as the browser writes it in the addresses it requests (a canonical IPv4 address, an IPv6
// one in brackets).
struct LocalEndpoint {
    // None for an address that is not http or https, or leads elsewhere.
    static std::optional<LocalEndpoint> of(std::string_view address);

    // Whether the two are one service: the same port of the same host, or of this machine under any of its names.
    [[nodiscard]] bool sameAs(const LocalEndpoint& other) const;

    // In lower case, without a trailing dot; an IPv6 address in brackets.
    std::string host;
    std::uint16_t port = 0;
    bool loopback = false;
};

} // namespace platform::net
