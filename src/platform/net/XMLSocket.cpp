/*
 * Runs a TCP connection as a small state machine driven by a callback in every frame. connect
 * looks the host up and starts a non-blocking attempt; poll then waits for its outcome and, once
 * connected, flushes queued output before it reads input. Incoming bytes gather in m_input and are
 * cut into texts at the zero bytes. Results reach the listeners through m_poster, and a failed
 * lookup, attempt or transfer goes through fail, which resets the state before it posts the error.
 */
#include "platform/net/XMLSocket.h"

#include "platform/Clock.h"

#include <fmt/format.h>

#include <netdb.h>
#include <poll.h>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform::net {

namespace {
std::string systemError(int code) {
    return std::error_code(code, std::generic_category()).message();
}

// Calls a copy, so that the listener may destroy the socket it belongs to.
template <typename... Args>
void notify(const std::function<void(Args...)>& listener, const std::remove_cvref_t<Args>&... arguments) {
    if (auto call = listener) {
        call(arguments...);
    }
}
} // namespace

XMLSocket::XMLSocket(MainLoop& loop) : m_loop(loop), m_poster(loop) {}

XMLSocket::~XMLSocket() {
    close();
}

bool XMLSocket::connect(std::string_view host, int32_t port) {
    // Comes before the checks, so even a refused request ends the connection there was.
    close();
    if (host.empty() || host.find('\0') != std::string_view::npos || port < 1 || port > 65535) {
        return false;
    }
    // Added before resolve, because a failed lookup calls fail, and its disconnect has to find the
    // listener to remove it.
    m_frameListener = m_loop.addEnterFrame([this] { poll(); });
    m_state = State::connecting;
    m_connectStarted = Clock::current().getTimer();
    resolve(std::string(host), port);
    // After a failed lookup the list is empty and ioError is already posted; connectNext would
    // post a second one. The result is still true, since the failure arrives as an event.
    if (!m_addresses.empty()) {
        connectNext();
    }
    return true;
}

void XMLSocket::resolve(const std::string& host, int32_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = fmt::format("{}", port);
    if (int failure = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); failure != 0) {
        fail(fmt::format("cannot find host {}: {}", host, ::gai_strerror(failure)));
        return;
    }
    for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        Address address{};
        // sockaddr_storage has room for an address of either family, and the copy outlives the
        // list freed below.
        std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        m_addresses.push_back(address);
    }
    ::freeaddrinfo(found);
}

// Tries the addresses of the host in turn until one accepts the attempt.
void XMLSocket::connectNext() {
    while (m_nextAddress < m_addresses.size()) {
        // The index moves on before the attempt, so that a later call from pollConnecting goes on
        // with the following address.
        const Address& address = m_addresses[m_nextAddress++];
        FileDescriptor socket(::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!socket.valid()) {
            m_lastFailure = systemError(errno);
            continue;
        }
        // EINPROGRESS is the normal answer of a non-blocking connect. An immediate success is also
        // left to pollConnecting, so that there is one way into the connected state.
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0 ||
            errno == EINPROGRESS) {
            m_socket = std::move(socket);
            return;
        }
        m_lastFailure = systemError(errno);
    }
    fail(fmt::format("cannot connect: {}", m_lastFailure));
}

bool XMLSocket::send(std::string_view text) {
    // The 1 counts the zero byte: with nothing waiting, a text of 16777215 bytes just fits into
    // the 16777216 allowed.
    if (m_state != State::connected || text.find('\0') != std::string_view::npos ||
        m_output.size() + text.size() + 1 > maxBufferedBytes) {
        return false;
    }
    m_output.append(text);
    m_output.push_back('\0');
    return true;
}

void XMLSocket::close() {
    disconnect();
    // Drops events already posted. The failure and peer-close paths call disconnect alone, so
    // texts received before the end are still delivered.
    m_poster.cancel();
}

bool XMLSocket::connected() const {
    return m_state == State::connected;
}

void XMLSocket::poll() {
    if (m_state == State::connecting) {
        pollConnecting();
    } else if (m_state == State::connected) {
        pollConnected();
    }
}

void XMLSocket::pollConnecting() {
    pollfd watched{m_socket.get(), POLLOUT, 0};
    // A zero timeout makes this return at once; 0 means the attempt is still pending. The time
    // limit runs from connect and covers all addresses together, so a second one gets only what
    // the first left over.
    if (::poll(&watched, 1, 0) == 0) {
        if (Clock::current().getTimer() - m_connectStarted > connectTimeoutMs) {
            fail("cannot connect: timed out");
        }
        return;
    }
    int failure = 0;
    socklen_t length = sizeof failure;
    // A writable socket only says that the attempt has ended; SO_ERROR tells whether it succeeded.
    if (::getsockopt(m_socket.get(), SOL_SOCKET, SO_ERROR, &failure, &length) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        m_lastFailure = systemError(failure);
        m_socket.close();
        connectNext();
        return;
    }
    m_state = State::connected;
    m_addresses.clear();
    m_poster.post([this] { notify(listeners.connect); });
}

void XMLSocket::pollConnected() {
    // False means that fail has already closed the socket, so nothing may be read from it.
    if (flush()) {
        receive();
    }
}

bool XMLSocket::flush() {
    std::size_t sent = 0;
    while (sent < m_output.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the process.
        ssize_t count = ::send(m_socket.get(), m_output.data() + sent, m_output.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // The system's send buffer is full: the unsent rest stays in m_output for the next frame.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        if (count < 0) {
            fail(fmt::format("connection broken: {}", systemError(errno)));
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    m_output.erase(0, sent);
    return true;
}

void XMLSocket::receive() {
    char buffer[16384];
    std::size_t readThisFrame = 0;
    while (readThisFrame < maxReadPerFrame) {
        ssize_t count = ::recv(m_socket.get(), buffer, sizeof buffer, 0);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        if (count < 0) {
            fail(fmt::format("connection broken: {}", systemError(errno)));
            return;
        }
        // The peer has finished sending. An unfinished text still in m_input is dropped by
        // disconnect.
        if (count == 0) {
            disconnect();
            m_poster.post([this] { notify(listeners.close); });
            return;
        }
        readThisFrame += static_cast<std::size_t>(count);
        // What was kept holds no zero byte: only the new bytes need searching.
        const std::size_t appendedAt = m_input.size();
        m_input.append(buffer, static_cast<std::size_t>(count));
        std::size_t start = 0;
        // With "ab" kept and "c", a zero byte and "d" arriving, the search starts at 2, finds 3,
        // posts "abc" and leaves "d".
        for (auto end = m_input.find('\0', appendedAt); end != std::string::npos; end = m_input.find('\0', start)) {
            m_poster.post([this, text = m_input.substr(start, end - start)] { notify(listeners.data, text); });
            start = end + 1;
        }
        m_input.erase(0, start);
        // Measured after the complete texts are cut off, so only the unfinished rest counts.
        if (m_input.size() > maxBufferedBytes) {
            fail("connection broken: incoming text too long");
            return;
        }
    }
}

void XMLSocket::fail(std::string text) {
    disconnect();
    m_poster.post([this, event = events::IOErrorEvent{events::IOErrorEvent::socketFailed, std::move(text), 0}] {
        notify(listeners.ioError, event);
    });
}

void XMLSocket::disconnect() {
    // The optional makes a repeated call harmless: the listener is removed once, and the rest is
    // reset again.
    if (m_frameListener) {
        m_loop.removeEnterFrame(*m_frameListener);
        m_frameListener.reset();
    }
    m_socket.close();
    m_state = State::closed;
    m_addresses.clear();
    m_nextAddress = 0;
    m_lastFailure.clear();
    m_output.clear();
    m_input.clear();
}

} // namespace platform::net
