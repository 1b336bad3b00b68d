#include "platform/net/URLLoader.h"

#include "platform/Folders.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/UriComponent.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/net/AddressForText.h"
#include "platform/net/ApplicationFileAddress.h"

#include <fmt/format.h>

#include <sys/stat.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform::net {

namespace {
constexpr std::array<std::string_view, 3> allowedSchemes = {"http", "https", "file"};
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The scheme of an absolute address, lower-cased; none for a relative one.
std::optional<std::string> schemeOf(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return std::nullopt;
    }
    std::string scheme(url.substr(0, colon));
    auto schemeCharacter = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
    if (!std::all_of(scheme.begin(), scheme.end(), schemeCharacter)) {
        return std::nullopt;
    }
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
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

void URLLoader::load(const URLRequest& request) {
    close();
    m_format = dataFormat;
    m_url = request.url;
    m_maxBytes = maxBytes;
    m_bytesLoaded = 0;
    m_bytesTotal = 0;
    auto address = transferAddress(request.url);
    if (!address) {
        return;
    }
    std::string error;
    m_transfer = CurlTransfer::start(
        m_loop, request, *address, m_maxBytes, [this](double loaded, double total) { onProgress(loaded, total); },
        [this](const CurlTransfer::Outcome& outcome) { onFinish(outcome); }, error);
    if (!m_transfer) {
        postIOError(events::IOErrorEvent::transferFailed, std::move(error), 0);
    }
}

void URLLoader::close() {
    m_poster.cancel();
    m_transfer.reset();
}

std::optional<std::string> URLLoader::transferAddress(std::string_view url) {
    auto scheme = schemeOf(url);
    if (!scheme) {
        return fileAddress(url.substr(0, url.find_first_of("?#")));
    }
    if (std::find(allowedSchemes.begin(), allowedSchemes.end(), *scheme) == allowedSchemes.end()) {
        postSecurityError(fmt::format("address refused: scheme \"{}\" is not allowed", *scheme));
        return std::nullopt;
    }
    if (*scheme == "file") {
        return applicationFileAddress(url);
    }
    return std::string(url);
}

std::optional<std::string> URLLoader::applicationFileAddress(std::string_view url) {
    // "file:///path" or "file://localhost/path": any other host, or none, is no file of this machine.
    constexpr std::string_view localHost = "localhost";
    auto path = url.substr(url.find(':') + 1);
    path = path.substr(0, path.find_first_of("?#"));
    if (path.starts_with("//")) {
        path.remove_prefix(2);
        if (path.starts_with(localHost)) {
            path.remove_prefix(localHost.size());
        }
    }
    auto decoded = ecma::decodeURIComponent(path);
    if (!decoded || !decoded->starts_with('/')) {
        postSecurityError("address refused: not a file of this machine");
        return std::nullopt;
    }
    // Confined like a relative address: only files of the application folder.
    std::error_code failure;
    const auto folder = std::filesystem::absolute(Folders::application(), failure).lexically_normal();
    const auto relative = std::filesystem::path(*decoded).lexically_normal().lexically_relative(folder);
    if (Folders::application().empty() || failure || relative.empty() || *relative.begin() == "..") {
        postSecurityError("address refused: the file lies outside the application folder");
        return std::nullopt;
    }
    return fileAddress(relative.generic_string());
}

std::optional<std::string> URLLoader::fileAddress(std::string_view relative) {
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
    return "file://" + ApplicationFileAddress::encodedPath(path->string());
}

void URLLoader::onProgress(double bytesLoaded, double bytesTotal) {
    m_poster.postInGap([this, bytesLoaded, bytesTotal] {
        m_bytesLoaded = bytesLoaded;
        m_bytesTotal = bytesTotal;
        notify(listeners.progress, events::ProgressEvent{bytesLoaded, bytesTotal});
    });
}

void URLLoader::onFinish(const CurlTransfer::Outcome& outcome) {
    if (outcome.status != 0) {
        m_poster.postInGap(
            [this, status = outcome.status] { notify(listeners.httpStatus, events::HTTPStatusEvent{status}); });
    }
    if (outcome.overCap) {
        postIOError(events::IOErrorEvent::transferFailed,
                    ecma::formatText("download of {} refused: larger than the cap of {} bytes",
                                     ecma::inQuotes(addressForText(m_url)), static_cast<double>(m_maxBytes)),
                    outcome.status);
    } else if (outcome.code == CURLE_UNSUPPORTED_PROTOCOL) {
        // The address itself was checked, so this is a redirect elsewhere.
        postSecurityError(fmt::format("address refused: {}", outcome.error));
    } else if (CurlTransfer::refusedStatus(outcome.status)) {
        postIOError(events::IOErrorEvent::httpStatus, fmt::format("HTTP status {}", outcome.status), outcome.status);
    } else if (outcome.code != CURLE_OK) {
        // libcurl's own text names the host and port it tried: the code's text says what failed.
        postIOError(events::IOErrorEvent::transferFailed, curl_easy_strerror(outcome.code), outcome.status);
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
