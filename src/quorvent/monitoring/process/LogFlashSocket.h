#pragma once

#include "platform/MainLoop.h"
#include "platform/net/Fwd.h"
#include "quorvent/monitoring/LogProcessing.h"
#include "quorvent/monitoring/net/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::monitoring::process {

// Sends every entry to a log server over a text socket, as a remote call of "ServerAPI", "insertLog" with
// the entry as its one argument, its message written printable as in the log line. Entries logged while not
// connected are dropped, never queued, and nothing reconnects after a failure. Without a host the processor
// stays off.
class LogFlashSocket : public LogProcessing {
public:
    // The host used when none is given: empty, no log server is configured.
    static constexpr std::string_view defaultHost = "";

    LogFlashSocket(std::optional<std::string> host, int32_t port,
                   platform::MainLoop& loop = platform::MainLoop::instance());
    ~LogFlashSocket() override;

    void process(const LogData& data) override;
    // Connects to the configured server, when there is one.
    void init() override;
    // Closes the connection there was, then starts a new attempt; the connect event completes it.
    void connect(const std::string& host, int32_t port);
    void close();

    void onConnected();
    void onSocketError();
    void onConnectionError(const std::string& error);

    const std::string& host() const;
    int32_t port() const;
    bool isConnected() const;
    // Null before the first connect that got past opening the socket.
    const std::shared_ptr<net::UnsizedSocketConnection>& connection() const { return m_connection; }

private:
    std::string m_host;
    int32_t m_port;
    bool m_connected = false;
    platform::MainLoop& m_loop;
    std::unique_ptr<platform::net::XMLSocket> m_socket;
    std::shared_ptr<net::UnsizedSocketConnection> m_connection;
};

} // namespace quorvent::monitoring::process
