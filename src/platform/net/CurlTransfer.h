#pragma once

#include "platform/MainLoop.h"
#include "platform/net/URLRequest.h"

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {

// One download on libcurl's multi interface, advanced once a frame by the loop's enter-frame dispatch; no
// thread of its own. Reports progress and the end to its owner from inside that dispatch.
class CurlTransfer {
public:
    struct Outcome {
        CURLcode code = CURLE_OK;
        // Status of the last HTTP answer; 0 when there was none (no connection, a file).
        int32_t status = 0;
        // What libcurl said went wrong; empty on success.
        std::string error;
        // The body grew, or was announced to grow, beyond the transfer's cap.
        bool overCap = false;
    };
    using ProgressHandler = std::function<void(double bytesLoaded, double bytesTotal)>;
    using FinishHandler = std::function<void(const Outcome&)>;

    // Connections may only use these; redirects only the web ones (never from https to http).
    static constexpr const char* allowedProtocols = "http,https,file";
    static constexpr long connectTimeoutMs = 20000;
    // A transfer slower than one byte a second for this long is abandoned.
    static constexpr long stallSeconds = 60;
    static constexpr long maxRedirects = 10;

    // An HTTP status that does not stand for success (2xx); 0 (no HTTP answer) is none.
    static bool refusedStatus(int32_t status);

    // Nullptr, with the reason in `error`, when libcurl cannot set the transfer up. A body of more than
    // `maxBytes` ends the transfer as soon as it is announced or received, and is dropped. A file address
    // is read within the call, so its handlers may run before `start` returns.
    static std::unique_ptr<CurlTransfer> start(MainLoop& loop, const URLRequest& request, const std::string& address,
                                               std::uint64_t maxBytes, ProgressHandler onProgress,
                                               FinishHandler onFinish, std::string& error);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // The body received; valid once the transfer has finished.
    std::vector<std::uint8_t> takeBody();

private:
    CurlTransfer(MainLoop& loop, std::uint64_t maxBytes, ProgressHandler onProgress, FinishHandler onFinish);

    bool configure(const URLRequest& request, const std::string& address, std::string& error);
    void poll();
    void reportProgress();
    int32_t responseStatus() const;
    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* self);

    MainLoop& m_loop;
    ProgressHandler m_onProgress;
    FinishHandler m_onFinish;
    CURLM* m_multi = nullptr;
    CURL* m_easy = nullptr;
    curl_slist* m_headers = nullptr;
    std::optional<MainLoop::ListenerId> m_frameListener;
    std::uint64_t m_maxBytes;
    bool m_overCap = false;
    std::vector<std::uint8_t> m_body;
    std::size_t m_reported = 0;
    char m_errorText[CURL_ERROR_SIZE] = {};
};

} // namespace platform::net
