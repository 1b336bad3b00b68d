#include "platform/net/URLLoader.h"

#include "platform/Folders.h"
#include "platform/ecma/FormatText.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/net/AddressForText.h"
#include "platform/net/AddressPolicy.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/FileTransfer.h"

#include <fmt/format.h>

#include <sys/stat.h>
#include <filesystem>

namespace platform::net {

namespace {
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::chrono::milliseconds& timeLimitSetting() {
    static std::chrono::milliseconds limit = URLLoader::defaultTimeLimit;
    return limit;
}

// Calls a copy, so that the listener may destroy the loader it belongs to.
template <typename... Args>
void notify(const std::function<void(Args...)>& listener, const std::remove_cvref_t<Args>&... arguments) {
    if (auto call = listener) {
        call(arguments...);
    }
}
} // namespace

URLLoader::URLLoader(MainLoop& loop) : m_loop(loop), m_poster(loop) {}

std::chrono::milliseconds URLLoader::timeLimit() {
    return timeLimitSetting();
}

void URLLoader::setTimeLimit(std::chrono::milliseconds limit) {
    timeLimitSetting() = limit;
}

void URLLoader::load(const URLRequest& request) {
    close();
    m_format = dataFormat;
    m_url = request.url;
    m_maxBytes = maxBytes;
    m_timeLimit = timeLimit();
    m_bytesLoaded = 0;
    m_bytesTotal = 0;
    const std::string_view url = request.url;
    const AddressVerdict verdict = AddressPolicy::judge(AddressUse::asset, url);
    if (verdict.refusal) {
        postSecurityError(fmt::format("address refused: {}", *verdict.refusal));
        return;
    }
    if (verdict.kind == AddressKind::web) {
        if (acceptsHeaders(request)) {
            startWeb(request);
        }
        return;
    }
    const std::string relative = verdict.kind == AddressKind::relative
                                     ? std::string(url.substr(0, url.find_first_of("?#")))
                                     : verdict.file.generic_string();
    const auto path = filePath(relative);
    if (path && acceptsHeaders(request)) {
        startFile(*path);
    }
}

void URLLoader::close() {
    m_poster.cancel();
    m_transfer.reset();
}

bool URLLoader::acceptsHeaders(const URLRequest& request) {
    if (request.method == URLRequestMethod::post && request.contentType.find_first_of("\r\n") != std::string::npos) {
        postIOError(events::IOErrorEvent::transferFailed, "content type refused", 0);
        return false;
    }
    return true;
}

// A file is read by the load itself: its end comes in the next gap, not after a poll in the next frame.
void URLLoader::startFile(const std::filesystem::path& path) {
    m_transfer = FileTransfer::start(
        path, m_maxBytes, [this](double loaded, double total) { onProgress(loaded, total); },
        [this](const Transfer::Outcome& outcome) { onFinish(outcome); });
}

void URLLoader::startWeb(const URLRequest& request) {
    std::string error;
    m_transfer = CurlTransfer::start(
        m_loop, request, request.url, m_maxBytes, m_timeLimit,
        [this](double loaded, double total) { onProgress(loaded, total); },
        [this](const Transfer::Outcome& outcome) { onFinish(outcome); }, error);
    if (!m_transfer) {
        postIOError(events::IOErrorEvent::transferFailed, std::move(error), 0);
    }
}

std::optional<std::filesystem::path> URLLoader::filePath(std::string_view relative) {
    auto folder = Folders::application();
    if (folder.empty()) {
        postIOError(events::IOErrorEvent::transferFailed, "no application folder for a relative address", 0);
        return std::nullopt;
    }
    std::string error;
    auto path = filesystem::ConfinedPath::resolve(folder, relative, error);
    if (!path) {
        postSecurityError(fmt::format("address refused: {}", error));
        return std::nullopt;
    }
    // A pipe would hold the transfer up for ever, a device (through a link) give bytes without end.
    struct stat status {};
    if (::stat(path->c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        postIOError(events::IOErrorEvent::transferFailed,
                    ecma::formatText("{} is not a file", ecma::inQuotes(std::string(relative))), 0);
        return std::nullopt;
    }
    return path;
}

void URLLoader::onProgress(double bytesLoaded, double bytesTotal) {
    m_poster.postInGap([this, bytesLoaded, bytesTotal] {
        m_bytesLoaded = bytesLoaded;
        m_bytesTotal = bytesTotal;
        notify(listeners.progress, events::ProgressEvent{bytesLoaded, bytesTotal});
    });
}

void URLLoader::onFinish(const Transfer::Outcome& outcome) {
    if (outcome.status != 0) {
        m_poster.postInGap(
            [this, status = outcome.status] { notify(listeners.httpStatus, events::HTTPStatusEvent{status}); });
    }
    if (outcome.overCap) {
        postIOError(events::IOErrorEvent::transferFailed,
                    ecma::formatText("download of {} refused: larger than the cap of {} bytes",
                                     ecma::inQuotes(addressForText(m_url)), static_cast<double>(m_maxBytes)),
                    outcome.status);
    } else if (outcome.overTime) {
        postIOError(
            events::IOErrorEvent::transferFailed,
            ecma::formatText("download of {} given up: not done within {} s", ecma::inQuotes(addressForText(m_url)),
                             static_cast<double>(m_timeLimit.count()) / 1000),
            outcome.status);
    } else if (outcome.refusedRedirect) {
        postSecurityError(fmt::format("address refused: {}", outcome.failure));
    } else if (Transfer::refusedStatus(outcome.status)) {
        postIOError(events::IOErrorEvent::httpStatus, fmt::format("HTTP status {}", outcome.status), outcome.status);
    } else if (!outcome.failure.empty()) {
        postIOError(events::IOErrorEvent::transferFailed, outcome.failure, outcome.status);
    } else {
        m_poster.postInGap([this] { complete(); });
    }
}

void URLLoader::complete() {
    auto body = m_transfer->takeBody();
    m_transfer.reset();
    if (m_format == URLLoaderDataFormat::text) {
        std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
        if (text.starts_with(byteOrderMark)) {
            text.remove_prefix(byteOrderMark.size());
        }
        m_text.assign(text);
        m_bytes.clear();
    } else {
        m_bytes = std::move(body);
        m_text.clear();
    }
    notify(listeners.complete);
}

void URLLoader::postIOError(int32_t errorID, std::string text, int32_t status) {
    m_poster.postInGap([this, event = events::IOErrorEvent{errorID, std::move(text), status}] {
        m_transfer.reset();
        notify(listeners.ioError, event);
    });
}

void URLLoader::postSecurityError(std::string text) {
    m_poster.postInGap(
        [this, event = events::SecurityErrorEvent{events::SecurityErrorEvent::addressRefused, std::move(text)}] {
            m_transfer.reset();
            notify(listeners.securityError, event);
        });
}

const std::string& URLLoader::text() const {
    return m_text;
}

const std::vector<std::uint8_t>& URLLoader::bytes() const {
    return m_bytes;
}

double URLLoader::bytesLoaded() const {
    return m_bytesLoaded;
}

double URLLoader::bytesTotal() const {
    return m_bytesTotal;
}

} // namespace platform::net
