#pragma once

#include "platform/GuardedPoster.h"
#include "platform/MainLoop.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/net/Transfer.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/net/URLRequest.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// Downloads one address at a time (http, https, or a file of the application folder, by a relative path or
// a file address) and hands the data over as text or bytes. Every event is delivered in the gap between
// frames of the loop, never inside load(): progress while data comes in, the HTTP status when a server
// answered, then exactly one of complete, ioError (no connection, cut short, larger than `maxBytes`, not done
// within timeLimit(), a status other than 2xx...) or securityError (an address that is not allowed, a file outside the
// application folder). A load made from a callback of a gap whose answer is ready at once (a file, an address refused)
// answers in that same gap (MainLoop::postInGap). A listener may destroy its loader. Files are read directly;
// libcurl is loaded for the first web address.
class URLLoader {
public:
    struct Listeners {
        std::function<void(const events::ProgressEvent&)> progress;
        std::function<void(const events::HTTPStatusEvent&)> httpStatus;
        std::function<void()> complete;
        std::function<void(const events::IOErrorEvent&)> ioError;
        std::function<void(const events::SecurityErrorEvent&)> securityError;
    };

    explicit URLLoader(MainLoop& loop = MainLoop::instance());
    URLLoader(const URLLoader&) = delete;
    URLLoader& operator=(const URLLoader&) = delete;

    // Far above any text or data file; loaders of larger kinds of content raise it.
    static constexpr std::uint64_t defaultMaxBytes = std::uint64_t{64} << 20;
    // How long a web transfer may take in all, read when it starts; past it the transfer fails like one cut
    // short (ioError naming the address and the limit). For every transfer of the program; tests shorten it.
    static constexpr std::chrono::milliseconds defaultTimeLimit{180000};
    static std::chrono::milliseconds timeLimit();
    static void setTimeLimit(std::chrono::milliseconds limit);

    // Read when a load starts.
    URLLoaderDataFormat dataFormat = URLLoaderDataFormat::text;
    // A download over this many bytes fails (ioError naming the address and the cap) and keeps nothing.
    std::uint64_t maxBytes = defaultMaxBytes;
    Listeners listeners;

    // Cancels the load under way, then starts this one.
    void load(const URLRequest& request);
    // Cancels the load under way: none of its events is delivered any more.
    void close();

    // What the last completed load brought: `text` in the text format (without a leading byte-order mark),
    // `bytes` in the binary format.
    const std::string& text() const;
    const std::vector<std::uint8_t>& bytes() const;
    double bytesLoaded() const;
    double bytesTotal() const;

private:
    bool acceptsHeaders(const URLRequest& request);
    void startFile(const std::filesystem::path& path);
    void startWeb(const URLRequest& request);
    std::optional<std::filesystem::path> filePath(std::string_view relative);
    void onProgress(double bytesLoaded, double bytesTotal);
    void onFinish(const Transfer::Outcome& outcome);
    void complete();
    void postIOError(int32_t errorID, std::string text, int32_t status);
    void postSecurityError(std::string text);

    MainLoop& m_loop;
    // Cancelled by close(), so by every load too: events of an older load are skipped.
    GuardedPoster m_poster;
    std::unique_ptr<Transfer> m_transfer;
    URLLoaderDataFormat m_format = URLLoaderDataFormat::text;
    std::string m_url;
    std::uint64_t m_maxBytes = defaultMaxBytes;
    std::chrono::milliseconds m_timeLimit = defaultTimeLimit;
    std::string m_text;
    std::vector<std::uint8_t> m_bytes;
    double m_bytesLoaded = 0;
    double m_bytesTotal = 0;
};

} // namespace platform::net
