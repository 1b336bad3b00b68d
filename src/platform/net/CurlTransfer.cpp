#include "platform/net/CurlTransfer.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <string_view>
#include <utility>

namespace platform::net {

namespace {
bool startsWithScheme(std::string_view address, std::string_view scheme) {
    return address.size() >= scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), address.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool startsWithHttps(std::string_view address) {
    return startsWithScheme(address, "https:");
}

bool startsWithFile(std::string_view address) {
    return startsWithScheme(address, "file:");
}
} // namespace

bool CurlTransfer::refusedStatus(int32_t status) {
    return status != 0 && (status < 200 || status > 299);
}

std::unique_ptr<CurlTransfer> CurlTransfer::start(MainLoop& loop, const URLRequest& request, const std::string& address,
                                                  std::uint64_t maxBytes, ProgressHandler onProgress,
                                                  FinishHandler onFinish, std::string& error) {
    static const bool globalReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!globalReady) {
        error = "libcurl could not be initialised";
        return nullptr;
    }
    std::unique_ptr<CurlTransfer> transfer(
        new CurlTransfer(loop, maxBytes, std::move(onProgress), std::move(onFinish)));
    if (!transfer->configure(request, address, error)) {
        return nullptr;
    }
    transfer->m_frameListener = loop.addEnterFrame([raw = transfer.get()] { raw->poll(); });
    // A file of this machine is read whole by the first poll: doing that now delivers its end in the
    // next gap instead of the one after the next frame's poll.
    if (startsWithFile(address)) {
        transfer->poll();
    }
    return transfer;
}

CurlTransfer::CurlTransfer(MainLoop& loop, std::uint64_t maxBytes, ProgressHandler onProgress, FinishHandler onFinish)
    : m_loop(loop), m_onProgress(std::move(onProgress)), m_onFinish(std::move(onFinish)), m_maxBytes(maxBytes) {}

CurlTransfer::~CurlTransfer() {
    if (m_frameListener) {
        m_loop.removeEnterFrame(*m_frameListener);
    }
    if (m_multi != nullptr && m_easy != nullptr) {
        curl_multi_remove_handle(m_multi, m_easy);
    }
    curl_easy_cleanup(m_easy);
    curl_multi_cleanup(m_multi);
    curl_slist_free_all(m_headers);
}

bool CurlTransfer::configure(const URLRequest& request, const std::string& address, std::string& error) {
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
    if (m_multi == nullptr || m_easy == nullptr) {
        error = "libcurl could not start a transfer";
        return false;
    }
    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) {
            code = curl_easy_setopt(m_easy, option, value);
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
        if (request.contentType.find_first_of("\r\n") != std::string::npos) {
            error = "content type refused";
            return false;
        }
        m_headers = curl_slist_append(nullptr, ("Content-Type: " + request.contentType).c_str());
        set(CURLOPT_HTTPHEADER, m_headers);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.data.size()));
        set(CURLOPT_COPYPOSTFIELDS, request.data.c_str());
    }
    if (code != CURLE_OK) {
        error = curl_easy_strerror(code);
        return false;
    }
    if (CURLMcode added = curl_multi_add_handle(m_multi, m_easy); added != CURLM_OK) {
        error = curl_multi_strerror(added);
        return false;
    }
    return true;
}

void CurlTransfer::poll() {
    int running = 0;
    CURLMcode performed = curl_multi_perform(m_multi, &running);
    reportProgress();
    std::optional<Outcome> outcome;
    if (performed != CURLM_OK) {
        outcome = Outcome{CURLE_FAILED_INIT, 0, curl_multi_strerror(performed)};
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            CURLcode code = message->data.result;
            outcome = Outcome{code, responseStatus(),
                              code == CURLE_OK         ? std::string()
                              : m_errorText[0] != '\0' ? std::string(m_errorText)
                                                       : std::string(curl_easy_strerror(code)),
                              m_overCap || code == CURLE_FILESIZE_EXCEEDED};
        }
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

void CurlTransfer::reportProgress() {
    if (m_body.size() == m_reported) {
        return;
    }
    m_reported = m_body.size();
    curl_off_t length = -1;
    curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    m_onProgress(static_cast<double>(m_reported), length > 0 ? static_cast<double>(length) : 0.0);
}

int32_t CurlTransfer::responseStatus() const {
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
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
