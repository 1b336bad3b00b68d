#pragma once

#include "platform/FileDescriptor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace testsupport {

// A listening TCP socket on 127.0.0.1 at a free port, non-blocking; test servers accept from it in their
// pump. Closing it leaves a port where connections are refused.
class LoopbackListener {
public:
    LoopbackListener() {
        m_socket = platform::FileDescriptor(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (!m_socket.valid() || ::bind(m_socket.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_socket.get(), 16) != 0 ||
            ::getsockname(m_socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on the loopback interface");
        }
        m_port = ntohs(address.sin_port);
    }

    int32_t port() const { return m_port; }

    // A new connection, non-blocking; an invalid descriptor when none is waiting.
    platform::FileDescriptor accept() {
        return platform::FileDescriptor(::accept4(m_socket.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    }

    void close() { m_socket.close(); }

private:
    platform::FileDescriptor m_socket;
    int32_t m_port = 0;
};

} // namespace testsupport
