#pragma once

#include "quorvent/monitoring/LogProcessing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::monitoring::process {

// Sends entries to a log server over a text socket. This build configures no log server and has no text
// socket yet, so the processor stays disconnected: entries are dropped, never queued.
class LogFlashSocket : public LogProcessing {
public:
    // The host used when none is given: empty, no log server is configured.
    static constexpr std::string_view defaultHost = "";

    LogFlashSocket(std::optional<std::string> host, int32_t port);

    void process(const LogData& data) override;
    void init() override;

    const std::string& host() const;
    int32_t port() const;
    bool isConnected() const;

private:
    std::string m_host;
    int32_t m_port;
    bool m_connected = false;
};

} // namespace quorvent::monitoring::process
