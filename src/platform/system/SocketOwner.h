#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <optional>
#include <string_view>

namespace platform::system {

// The user owning the other end of a TCP connection on this machine, as the kernel lists sockets in /proc/net/tcp
// and /proc/net/tcp6: the socket bound where the connection comes from and connected where it goes. The socket
// options give no such owner for TCP, unlike a local socket's peer credentials.
class SocketOwner {
public:
    SocketOwner() = delete;

    // The owner of the socket at `from` connected to `to`; none when no socket of this machine is listed so (the
    // client is gone, or is on another machine).
    static std::optional<uid_t> of(const sockaddr_storage& from, const sockaddr_storage& to);
    // The same, read from one table as the kernel writes it (a heading line, then a socket a line).
    static std::optional<uid_t> in(std::string_view table, const sockaddr_storage& from, const sockaddr_storage& to);
    // The owner of the peer of connected socket `socket`.
    static std::optional<uid_t> ofPeer(int socket);
};

} // namespace platform::system
