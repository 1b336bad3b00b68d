#pragma once

#include "platform/MainLoop.h"
#include "platform/web/Fwd.h"
#include "platform/web/OriginAnswer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

// Every request of a page (its documents and frames, forms sent, images, style sheets, scripts, fetches, its
// workers' scripts) passes the address policy for a page's requests (net::AddressPolicy) before the browser makes
// it: the browser holds each one back until it hears whether to go on. A refused one fails in the page, as
// access denied, and leaves a line naming the address masked. Addresses that lead nowhere (data:, blob:,
// about:) hold their content themselves or were made by the page, and pass; the browser asks about none of
// them. Refusals are written to the page's RefusalLog, which bounds them. A request to the application's origin
// (net::ApplicationOrigin) goes nowhere: it is answered here from the application folder (OriginAnswer), in the order
// asked, each answer once it fits beside what the browser's pipe holds still, and in a frame no more of them after
// the first than make up one part of a file (OriginAnswer::maxPartBytes), so that a page asking for large files
// again and again holds up neither the pipe nor the game's frames (a file given whole costs the frame about 10 ms a
// megabyte).
class PageRequests {
public:
    // The event of a request held back.
    static constexpr std::string_view pausedEvent = "Fetch.requestPaused";
    // The parameters of `Fetch.enable` that hold back every request.
    static nlohmann::json holdAll();

    PageRequests(MainLoop& loop, RefusalLog& log);
    ~PageRequests();
    PageRequests(const PageRequests&) = delete;
    PageRequests& operator=(const PageRequests&) = delete;

    // Lets the request go on, answers it from the application folder, or fails it.
    void decide(Browser& browser, const std::string& sessionId, const nlohmann::json& params);
    // Forgets the answers still waiting: their page has gone.
    void clear();

private:
    struct Waiting {
        std::string sessionId;
        std::string requestId;
        std::string url;
        std::string method;
        std::filesystem::path file;
        std::string range;
        // Read once it is the next to go.
        std::optional<OriginAnswer> answer;
    };

    // Sends the answers waiting, in order, while the next fits the pipe and the frame's share.
    void answerWaiting();
    void fulfil(Browser& browser, const Waiting& waiting);

    MainLoop& m_loop;
    RefusalLog& m_log;
    MainLoop::ListenerId m_frameListener;
    std::weak_ptr<Browser> m_browser;
    std::deque<Waiting> m_waiting;
    // The bytes of files answered since the frame began.
    std::uint64_t m_answeredThisFrame = 0;
};

} // namespace platform::web
