/*
 * Finds the user at the far end of a TCP connection by searching the kernel's socket tables for
 * that end's own line. ofPeer asks a connected socket for both addresses and hands them to of,
 * which searches the IPv4 table and then, with the addresses in their mapped form, the IPv6 one.
 * Each line read goes through in, which turns the addresses into the kernel's notation and
 * compares them as text.
 */
#include "platform/system/SocketOwner.h"

#include <fmt/format.h>

#include <netinet/in.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace platform::system {

namespace {

// An address and port as the kernel writes them in its tables: each 32-bit word of the address in the machine's own
// order, in hex, then the port.
std::string listed(const sockaddr_storage& address) {
    std::vector<std::uint32_t> words;
    std::uint16_t port = 0;
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        words.push_back(v4.sin_addr.s_addr);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        words.resize(4);
        std::memcpy(words.data(), v6.sin6_addr.s6_addr, sizeof v6.sin6_addr.s6_addr);
        port = ntohs(v6.sin6_port);
    } else {
        // Empty text stands for a family the tables do not hold; in() then finds no owner.
        return {};
    }
    std::string text;
    for (const auto word : words) {
        text += fmt::format("{:08X}", word);
    }
    return text + fmt::format(":{:04X}", port);
}

// The IPv6 form of an IPv4 address (::ffff:a.b.c.d), under which a socket of both families is listed.
sockaddr_storage mapped(const sockaddr_storage& address) {
    if (address.ss_family != AF_INET) {
        return address;
    }
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    sockaddr_storage result{};
    auto& v6 = reinterpret_cast<sockaddr_in6&>(result);
    v6.sin6_family = AF_INET6;
    v6.sin6_port = v4.sin_port;
    v6.sin6_addr.s6_addr[10] = 0xff;
    v6.sin6_addr.s6_addr[11] = 0xff;
    // Both forms keep network order, so the four bytes are copied without conversion.
    std::memcpy(&v6.sin6_addr.s6_addr[12], &v4.sin_addr.s_addr, 4);
    return result;
}

// The fields of a line of the table: "sl local remote state queues timer retransmits uid ...".
std::optional<uid_t> ownerOnLine(std::string_view line, std::string_view from, std::string_view to) {
    // Eight fields are enough, the uid being the last one needed. Runs of spaces count as one
    // separator, and a line with fewer fields gives no owner.
    std::array<std::string_view, 8> fields{};
    std::size_t count = 0;
    while (count < fields.size()) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            return std::nullopt;
        }
        line.remove_prefix(start);
        const auto end = std::min(line.find(' '), line.size());
        fields[count++] = line.substr(0, end);
        line.remove_prefix(end);
    }
    // The heading line is dropped here too, as its words never equal an address.
    if (fields[1] != from || fields[2] != to) {
        return std::nullopt;
    }
    uid_t uid = 0;
    const auto [end, error] = std::from_chars(fields[7].data(), fields[7].data() + fields[7].size(), uid);
    // The whole field must be a number that fits uid_t; trailing characters or an overflow give
    // none.
    return error == std::errc{} && end == fields[7].data() + fields[7].size() ? std::optional<uid_t>(uid)
                                                                              : std::nullopt;
}

} // namespace

std::optional<uid_t> SocketOwner::in(std::string_view table, const sockaddr_storage& from, const sockaddr_storage& to) {
    const std::string fromText = listed(from);
    const std::string toText = listed(to);
    if (fromText.empty() || toText.empty()) {
        return std::nullopt;
    }
    while (!table.empty()) {
        const auto end = std::min(table.find('\n'), table.size());
        // This tests whether an owner was found, not its value: uid 0 is a valid answer.
        if (const auto owner = ownerOnLine(table.substr(0, end), fromText, toText)) {
            return owner;
        }
        // Without a final newline, end is already the table's size, and the cap keeps the step
        // past the newline within it.
        table.remove_prefix(std::min(end + 1, table.size()));
    }
    return std::nullopt;
}

std::optional<uid_t> SocketOwner::of(const sockaddr_storage& from, const sockaddr_storage& to) {
    // Read a line at a time: the tables hold every socket of the machine's network.
    const auto search = [](const char* path, const sockaddr_storage& a, const sockaddr_storage& b) {
        std::ifstream table(path);
        std::string line;
        std::optional<uid_t> owner;
        while (!owner && std::getline(table, line)) {
            owner = in(line, a, b);
        }
        return owner;
    };
    if (const auto owner = search("/proc/net/tcp", from, to)) {
        return owner;
    }
    return search("/proc/net/tcp6", mapped(from), mapped(to));
}

std::optional<uid_t> SocketOwner::ofPeer(int socket) {
    sockaddr_storage peer{};
    sockaddr_storage self{};
    socklen_t peerLength = sizeof peer;
    socklen_t selfLength = sizeof self;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&self), &selfLength) != 0) {
        return std::nullopt;
    }
    // The peer comes first because the line wanted is the one where the peer is the local side;
    // the other order would find this socket's own owner.
    return of(peer, self);
}

} // namespace platform::system
