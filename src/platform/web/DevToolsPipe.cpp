#include "platform/web/DevToolsPipe.h"

#include <sys/socket.h>
#include <cerrno>
#include <utility>

namespace platform::web {

DevToolsPipe::DevToolsPipe(FileDescriptor socket) : m_socket(std::move(socket)) {}

bool DevToolsPipe::send(std::string_view text) {
    if (!open() || text.find('\0') != std::string_view::npos || m_output.size() + text.size() + 1 > maxTextBytes) {
        return false;
    }
    m_output.append(text);
    m_output.push_back('\0');
    return true;
}

bool DevToolsPipe::serve(const Handlers& handlers) {
    if (!open()) {
        return false;
    }
    if (!flush() || !receive(handlers)) {
        close();
    }
    return open();
}

void DevToolsPipe::close() {
    m_socket.close();
    m_output.clear();
    m_input.clear();
    m_skipping = false;
}

bool DevToolsPipe::flush() {
    std::size_t sent = 0;
    while (sent < m_output.size()) {
        const ssize_t count =
            ::send(m_socket.get(), m_output.data() + sent, m_output.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        if (count < 0) {
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    m_output.erase(0, sent);
    return true;
}

bool DevToolsPipe::receive(const Handlers& handlers) {
    char buffer[65536];
    std::size_t readNow = 0;
    while (readNow < maxReadPerServe && open()) {
        const ssize_t count = ::recv(m_socket.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        if (count <= 0) {
            return false;
        }
        readNow += static_cast<std::size_t>(count);
        take(std::string_view(buffer, static_cast<std::size_t>(count)), handlers);
    }
    return true;
}

void DevToolsPipe::take(std::string_view bytes, const Handlers& handlers) {
    while (!bytes.empty()) {
        const auto end = bytes.find('\0');
        const std::string_view piece = bytes.substr(0, end);
        if (m_skipping) {
            m_skipping = end == std::string_view::npos;
        } else if (m_input.size() + piece.size() > maxTextBytes) {
            m_input.clear();
            m_skipping = end == std::string_view::npos;
            if (handlers.skipped) {
                handlers.skipped();
            }
        } else if (end == std::string_view::npos) {
            m_input.append(piece);
        } else if (m_input.empty()) {
            handlers.text(piece);
        } else {
            m_input.append(piece);
            const std::string text = std::move(m_input);
            m_input.clear();
            handlers.text(text);
        }
        // A handler may have closed the pipe.
        if (end == std::string_view::npos || !open()) {
            return;
        }
        bytes.remove_prefix(end + 1);
    }
}

} // namespace platform::web
