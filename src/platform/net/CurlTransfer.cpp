#include "platform/net/CurlTransfer.h"

#include "platform/net/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <string_view>
#include <utility>

namespace platform::net {

namespace {
bool startsWithHttps(std::string_view address) {
    constexpr std::string_view scheme = "https:";
    return address.size() >= scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), address.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}
} // namespace

std::unique_ptr<CurlTransfer> CurlTransfer::start(MainLoop& loop, const URLRequest& request, const std::string& address,
                                                  std::uint64_t maxBytes, std::chrono::milliseconds timeLimit,
                                                  ProgressHandler onProgress, FinishHandler onFinish,
                                                  std::string& error) {
    const CurlLibrary* curl = CurlLibrary::get();
    if (curl == nullptr) {
        error = "no libcurl: " + CurlLibrary::error();
        return nullptr;
    }
    static const bool globalReady = curl->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!globalReady) {
        error = "libcurl could not be initialised";
        return nullptr;
    }
    std::unique_ptr<CurlTransfer> transfer(new CurlTransfer(*curl, loop, maxBytes,
                                                            std::chrono::steady_clock::now() + timeLimit,
                                                            std::move(onProgress), std::move(onFinish)));
    if (!transfer->configure(request, address, error)) {
        return nullptr;
    }
    transfer->m_frameListener = loop.addEnterFrame([raw = transfer.get()] { raw->poll(); });
    return transfer;
}

CurlTransfer::CurlTransfer(const CurlLibrary& curl, MainLoop& loop, std::uint64_t maxBytes,
                           std::chrono::steady_clock::time_point deadline, ProgressHandler onProgress,
                           FinishHandler onFinish)
    : m_curl(curl),
      m_loop(loop),
      m_onProgress(std::move(onProgress)),
      m_onFinish(std::move(onFinish)),
      m_maxBytes(maxBytes),
      m_deadline(deadline) {}

CurlTransfer::~CurlTransfer() {
    if (m_frameListener) {
        m_loop.removeEnterFrame(*m_frameListener);
    }
    if (m_multi != nullptr && m_easy != nullptr) {
        m_curl.multi_remove_handle(m_multi, m_easy);
    }
    m_curl.easy_cleanup(m_easy);
    m_curl.multi_cleanup(m_multi);
    m_curl.slist_free_all(m_headers);
}

bool CurlTransfer::configure(const URLRequest& request, const std::string& address, std::string& error) {
    m_multi = m_curl.multi_init();
    m_easy = m_curl.easy_init();
    if (m_multi == nullptr || m_easy == nullptr) {
        error = "libcurl could not start a transfer";
        return false;
    }
    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) {
            code = m_curl.easy_setopt(m_easy, option, value);
        }
    };
    set(CURLOPT_ERRORBUFFER, m_errorText);
    set(CURLOPT_URL, address.c_str());
    set(CURLOPT_PROTOCOLS_STR, allowedProtocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, startsWithHttps(address) ? "https" : "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, maxRedirects);
    set(CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, stallSeconds);
    set(CURLOPT_NOSIGNAL, 1L);
    // Refuses an announced length at once; the write callback counts what comes without one.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBytes));
    set(CURLOPT_WRITEFUNCTION, &CurlTransfer::onWrite);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    if (request.method == URLRequestMethod::post) {
        m_headers = m_curl.slist_append(nullptr, ("Content-Type: " + request.contentType).c_str());
        set(CURLOPT_HTTPHEADER, m_headers);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.data.size()));
        set(CURLOPT_COPYPOSTFIELDS, request.data.c_str());
    }
    if (code != CURLE_OK) {
        error = m_curl.easy_strerror(code);
        return false;
    }
    if (CURLMcode added = m_curl.multi_add_handle(m_multi, m_easy); added != CURLM_OK) {
        error = m_curl.multi_strerror(added);
        return false;
    }
    return true;
}

void CurlTransfer::poll() {
    int running = 0;
    CURLMcode performed = m_curl.multi_perform(m_multi, &running);
    reportProgress();
    std::optional<Outcome> outcome;
    if (performed != CURLM_OK) {
        outcome.emplace().failure = m_curl.easy_strerror(CURLE_FAILED_INIT);
    }
    int queued = 0;
    while (CURLMsg* message = m_curl.multi_info_read(m_multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            outcome = outcomeOf(message->data.result);
        }
    }
    // A server that keeps sending a trickle passes the stall rule: only the clock ends it.
    if (!outcome && std::chrono::steady_clock::now() >= m_deadline) {
        outcome.emplace().overTime = true;
        outcome->status = responseStatus();
        m_body = {};
    }
    if (!outcome) {
        return;
    }
    m_loop.removeEnterFrame(*m_frameListener);
    m_frameListener.reset();
    // Last: the owner may drop this transfer while it handles the end.
    auto onFinish = m_onFinish;
    onFinish(*outcome);
}

CurlTransfer::Outcome CurlTransfer::outcomeOf(CURLcode code) const {
    Outcome outcome;
    outcome.status = responseStatus();
    outcome.overCap = m_overCap || code == CURLE_FILESIZE_EXCEEDED;
    // The address itself was checked, so a protocol refused is a redirect elsewhere: libcurl's own text
    // says where. Any other failure is told by its code's text, which names no host or port.
    outcome.refusedRedirect = code == CURLE_UNSUPPORTED_PROTOCOL;
    if (outcome.refusedRedirect && m_errorText[0] != '\0') {
        outcome.failure = m_errorText;
    } else if (code != CURLE_OK) {
        outcome.failure = m_curl.easy_strerror(code);
    }
    return outcome;
}

void CurlTransfer::reportProgress() {
    if (m_body.size() == m_reported) {
        return;
    }
    m_reported = m_body.size();
    curl_off_t length = -1;
    m_curl.easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    m_onProgress(static_cast<double>(m_reported), length > 0 ? static_cast<double>(length) : 0.0);
}

int32_t CurlTransfer::responseStatus() const {
    long status = 0;
    m_curl.easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int32_t>(status);
}

std::vector<std::uint8_t> CurlTransfer::takeBody() {
    return std::exchange(m_body, {});
}

std::size_t CurlTransfer::onWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    // The body of an error answer is not the asset: stop reading it.
    if (refusedStatus(transfer->responseStatus())) {
        return 0;
    }
    if (size * count > transfer->m_maxBytes - transfer->m_body.size()) {
        transfer->m_overCap = true;
        transfer->m_body = {};
        return 0;
    }
    try {
        transfer->m_body.insert(transfer->m_body.end(), data, data + size * count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return size * count;
}

} // namespace platform::net
