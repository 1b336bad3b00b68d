#pragma once

#include "platform/MainLoop.h"
#include "platform/net/Fwd.h"
#include "platform/net/Transfer.h"
#include "platform/net/URLRequest.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {

// One web download on libcurl's multi interface, advanced once a frame by the loop's enter-frame dispatch; no
// thread of its own. Reports progress and the end to its owner from inside that dispatch.
class CurlTransfer : public Transfer {
public:
    // Connections may only use these; redirects only the web ones (never from https to http).
    static constexpr const char* allowedProtocols = "http,https";
    static constexpr long connectTimeoutMs = 20000;
    // A transfer slower than one byte a second for this long is abandoned.
    static constexpr long stallSeconds = 60;
    static constexpr long maxRedirects = 10;

    // Nullptr, with the reason in `error`, when libcurl cannot be loaded or cannot set the transfer up. A body
    // of more than `maxBytes` ends the transfer as soon as it is announced or received, and is dropped; a
    // transfer still under way `timeLimit` after its start is given up, however steadily data comes.
    static std::unique_ptr<CurlTransfer> start(MainLoop& loop, const URLRequest& request, const std::string& address,
                                               std::uint64_t maxBytes, std::chrono::milliseconds timeLimit,
                                               ProgressHandler onProgress, FinishHandler onFinish, std::string& error);
    ~CurlTransfer() override;

    std::vector<std::uint8_t> takeBody() override;

private:
    CurlTransfer(const CurlLibrary& curl, MainLoop& loop, std::uint64_t maxBytes,
                 std::chrono::steady_clock::time_point deadline, ProgressHandler onProgress, FinishHandler onFinish);

    bool configure(const URLRequest& request, const std::string& address, std::string& error);
    void poll();
    Outcome outcomeOf(CURLcode code) const;
    void reportProgress();
    int32_t responseStatus() const;
    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* self);

    const CurlLibrary& m_curl;
    MainLoop& m_loop;
    ProgressHandler m_onProgress;
    FinishHandler m_onFinish;
    CURLM* m_multi = nullptr;
    CURL* m_easy = nullptr;
    curl_slist* m_headers = nullptr;
    std::optional<MainLoop::ListenerId> m_frameListener;
    std::uint64_t m_maxBytes;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_overCap = false;
    std::vector<std::uint8_t> m_body;
    std::size_t m_reported = 0;
    char m_errorText[CURL_ERROR_SIZE] = {};
};

} // namespace platform::net
