#include "quorvent/monitoring/process/LogFlashSocket.h"

namespace quorvent::monitoring::process {

LogFlashSocket::LogFlashSocket(std::optional<std::string> host, int32_t port)
    : m_host(host ? std::move(*host) : std::string(defaultHost)), m_port(port) {}

// Disconnected, the processor drops the entry.
void LogFlashSocket::process(const LogData&) {}

// A connection attempt needs a host and the text socket; without them it is refused at once and the
// processor stays disconnected.
void LogFlashSocket::init() {
    m_connected = false;
}

const std::string& LogFlashSocket::host() const {
    return m_host;
}

int32_t LogFlashSocket::port() const {
    return m_port;
}

bool LogFlashSocket::isConnected() const {
    return m_connected;
}

} // namespace quorvent::monitoring::process
