/*
 * Queues outgoing texts and splits the incoming byte stream back into texts at each zero byte.
 * serve() writes, reads and writes again; receive() first lets deliver() work through what m_input
 * still holds, then alternates reads with deliveries until the socket is empty, the read limit is
 * met or time runs out. A text that outgrows the limit moves from m_input to the skipping state,
 * where skip() looks for its end. Handlers run in the middle of this and may close the pipe, so
 * open() is checked again after them.
 */
#include "platform/web/DevToolsPipe.h"

#include <sys/socket.h>
#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform::web {

DevToolsPipe::DevToolsPipe(FileDescriptor socket) : m_socket(std::move(socket)) {}

bool DevToolsPipe::send(std::string_view text) {
    // A zero byte inside would reach the other side as the end of a text, splitting it in two. The
    // sum counts output still waiting and the closing zero byte, so m_output never grows past
    // maxTextBytes.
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
    Budget budget{std::chrono::steady_clock::now() + maxTimePerServe};
    // What the handlers answered (a frame's acknowledgement) goes out now, not a frame later.
    if (!flush() || !receive(handlers, budget) || !flush()) {
        close();
    }
    return open();
}

void DevToolsPipe::close() {
    m_socket.close();
    m_output.clear();
    m_input.clear();
    m_searched = 0;
    m_skipping = false;
    m_head.clear();
    m_tail.clear();
    m_skipped = 0;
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

bool DevToolsPipe::receive(const Handlers& handlers, Budget& budget) {
    m_caughtUp = false;
    // False here means that the deadline passed or a handler closed the pipe. Neither is a socket
    // failure, so this returns true and serve() tells the two apart by open().
    if (!deliver(handlers, budget)) {
        return true;
    }
    char buffer[65536];
    std::size_t readNow = 0;
    bool readAny = false;
    while (readNow < maxReadPerServe && open()) {
        // Skipped bytes do not add to readNow, so while skipping the clock is what bounds this
        // loop; readAny grants one read per call even when the deadline has already passed.
        if (m_skipping && readAny && std::chrono::steady_clock::now() >= budget.deadline) {
            return true;
        }
        const ssize_t count = ::recv(m_socket.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_caughtUp = true;
            return true;
        }
        if (count <= 0) {
            return false;
        }
        readAny = true;
        std::string_view bytes(buffer, static_cast<std::size_t>(count));
        if (m_skipping) {
            bytes = skip(bytes, handlers);
            if (!open()) {
                return false;
            }
        }
        readNow += bytes.size();
        m_input.append(bytes);
        if (!deliver(handlers, budget)) {
            return true;
        }
    }
    return true;
}

bool DevToolsPipe::deliver(const Handlers& handlers, Budget& budget) {
    std::size_t start = 0;
    bool inTime = true;
    bool partOnly = false;
    // A handler may close the pipe, which empties the input.
    while (open() && start < m_input.size()) {
        if (budget.handed && std::chrono::steady_clock::now() >= budget.deadline) {
            inTime = false;
            break;
        }
        // A long text arrives in many reads: its bytes are searched once.
        const auto end = m_input.find('\0', std::max(start, m_searched));
        if (end == std::string::npos) {
            partOnly = true;
            break;
        }
        const std::size_t length = end - start;
        if (length > maxTextBytes) {
            const std::string_view text = std::string_view(m_input).substr(start, length);
            if (handlers.skipped) {
                handlers.skipped(text.substr(0, maxHeadBytes), text.substr(length - maxTailBytes), length);
            }
        } else {
            handlers.text(std::string_view(m_input).substr(start, length));
        }
        budget.handed = true;
        start = end + 1;
    }
    if (!open()) {
        return false;
    }
    m_input.erase(0, start);
    // With "ab", a zero byte and "cd" read, "cd" stays and m_searched becomes 2, so the next
    // search starts behind it. After a stop at the deadline it is 0, which makes backlog() report
    // the bytes left.
    m_searched = partOnly ? m_input.size() : 0;
    if (partOnly && m_input.size() > maxTextBytes) {
        startSkipping();
    }
    return inTime;
}

void DevToolsPipe::startSkipping() {
    m_skipping = true;
    m_skipped = m_input.size();
    m_head = m_input.substr(0, maxHeadBytes);
    m_tail = m_input.substr(m_input.size() - std::min(m_input.size(), maxTailBytes));
    m_input.clear();
    m_searched = 0;
}

std::string_view DevToolsPipe::skip(std::string_view bytes, const Handlers& handlers) {
    const auto end = bytes.find('\0');
    const std::string_view part = bytes.substr(0, end);
    keepTail(part);
    m_skipped += part.size();
    if (end == std::string_view::npos) {
        return {};
    }
    m_skipping = false;
    // Moved into locals so that the views handed over stay valid if the handler calls close(),
    // which clears the members.
    const std::string head = std::move(m_head);
    const std::string tail = std::move(m_tail);
    m_head.clear();
    m_tail.clear();
    if (handlers.skipped) {
        handlers.skipped(head, tail, m_skipped);
    }
    m_skipped = 0;
    return bytes.substr(end + 1);
}

void DevToolsPipe::keepTail(std::string_view bytes) {
    if (bytes.size() >= maxTailBytes) {
        m_tail.assign(bytes.substr(bytes.size() - maxTailBytes));
        return;
    }
    // With a full tail of 4096 bytes and 100 new ones, keep is 3996: the oldest 100 are erased and
    // the tail is 4096 long again.
    const std::size_t keep = std::min(m_tail.size(), maxTailBytes - bytes.size());
    m_tail.erase(0, m_tail.size() - keep);
    m_tail.append(bytes);
}

} // namespace platform::web
