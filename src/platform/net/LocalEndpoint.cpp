#include "platform/net/LocalEndpoint.h"

#include "platform/net/BrowserAddress.h"
#include "platform/net/UrlScheme.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>
#include <cstring>

namespace platform::net {

namespace {

enum class Reach : std::uint8_t { elsewhere, local, loopback };

Reach ofIpv4(std::uint32_t address) {
    const auto in = [address](std::uint32_t network, int bits) {
        return (address >> (32 - bits)) == (network >> (32 - bits));
    };
    if (in(0x7f000000, 8)) {
        return Reach::loopback;
    }
    return in(0x0a000000, 8) || in(0xac100000, 12) || in(0xc0a80000, 16) || in(0xa9fe0000, 16) || in(0, 8)
               ? Reach::local
               : Reach::elsewhere;
}

Reach ofHost(std::string_view host) {
    if (host == "localhost" || host.ends_with(".localhost")) {
        return Reach::loopback;
    }
    std::array<unsigned char, 16> bytes{};
    const std::string text(host);
    if (::inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) {
        std::uint32_t address = 0;
        std::memcpy(&address, bytes.data(), 4);
        return ofIpv4(ntohl(address));
    }
    if (!host.starts_with('[') || !host.ends_with(']') ||
        ::inet_pton(AF_INET6, text.substr(1, text.size() - 2).c_str(), bytes.data()) != 1) {
        return Reach::elsewhere;
    }
    const std::array<unsigned char, 16> zero{};
    const bool zeroTo10 = std::memcmp(bytes.data(), zero.data(), 10) == 0;
    if (zeroTo10 && bytes[10] == 0xff && bytes[11] == 0xff) {
        std::uint32_t address = 0;
        std::memcpy(&address, bytes.data() + 12, 4);
        return ofIpv4(ntohl(address));
    }
    if (zeroTo10 && std::memcmp(bytes.data() + 10, zero.data(), 5) == 0 && bytes[15] <= 1) {
        return bytes[15] == 1 ? Reach::loopback : Reach::local;
    }
    return (bytes[0] & 0xfe) == 0xfc || (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80) ? Reach::local
                                                                                        : Reach::elsewhere;
}

} // namespace

std::optional<LocalEndpoint> LocalEndpoint::of(std::string_view address) {
    const std::string scheme = urlScheme(address);
    if (scheme != "http" && scheme != "https") {
        return std::nullopt;
    }
    std::string refusal;
    const auto read = BrowserAddress::read(address, scheme, false, refusal);
    if (!read) {
        return std::nullopt;
    }
    LocalEndpoint endpoint;
    endpoint.host = read->host();
    if (endpoint.host.ends_with('.')) {
        endpoint.host.pop_back();
    }
    const Reach reach = ofHost(endpoint.host);
    if (reach == Reach::elsewhere) {
        return std::nullopt;
    }
    endpoint.loopback = reach == Reach::loopback;
    endpoint.port = scheme == "https" ? 443 : 80;
    const std::string_view authority = read->authority;
    const auto hostEnd = authority.rfind(']');
    const auto colon = authority.find(':', hostEnd == std::string_view::npos ? authority.rfind('@') + 1 : hostEnd);
    if (colon != std::string_view::npos && colon + 1 < authority.size()) {
        const auto digits = authority.substr(colon + 1);
        std::uint16_t port = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (error != std::errc{} || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        endpoint.port = port;
    }
    return endpoint;
}

bool LocalEndpoint::sameAs(const LocalEndpoint& other) const {
    return port == other.port && (host == other.host || (loopback && other.loopback));
}

} // namespace platform::net
