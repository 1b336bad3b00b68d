#pragma once

#include "platform/FileDescriptor.h"
#include "platform/MainLoop.h"
#include "support/LoopbackListener.h"

#include <sys/socket.h>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The far end of one connection, served from the enter-frame dispatch of the test's loop: it keeps the
// zero-terminated texts it receives and sends what it is given.
class LoopbackTextServer {
public:
    explicit LoopbackTextServer(platform::MainLoop& loop)
        : m_loop(loop), m_frameListener(loop.addEnterFrame([this] { pump(); })) {}
    ~LoopbackTextServer() { m_loop.removeEnterFrame(m_frameListener); }

    int32_t port() const { return m_listener.port(); }
    bool connected() const { return m_client.valid(); }
    const std::vector<std::string>& received() const { return m_received; }

    // Raw bytes, zero bytes included, sent as they are.
    void send(std::string bytes) { m_output += std::move(bytes); }
    void closeClient() { m_client.close(); }

private:
    void pump() {
        if (!m_client.valid()) {
            m_client = m_listener.accept();
            return;
        }
        if (!m_output.empty()) {
            ssize_t written = ::send(m_client.get(), m_output.data(), m_output.size(), MSG_NOSIGNAL);
            if (written > 0) {
                m_output.erase(0, static_cast<std::size_t>(written));
            }
        }
        char buffer[65536];
        for (ssize_t count; (count = ::recv(m_client.get(), buffer, sizeof buffer, 0)) > 0;) {
            m_input.append(buffer, static_cast<std::size_t>(count));
        }
        for (auto end = m_input.find('\0'); end != std::string::npos; end = m_input.find('\0')) {
            m_received.push_back(m_input.substr(0, end));
            m_input.erase(0, end + 1);
        }
    }

    platform::MainLoop& m_loop;
    testsupport::LoopbackListener m_listener;
    platform::MainLoop::ListenerId m_frameListener;
    platform::FileDescriptor m_client;
    std::string m_input;
    std::string m_output;
    std::vector<std::string> m_received;
};

} // namespace testsupport
