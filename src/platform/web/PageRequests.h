#pragma once

#include "platform/net/LocalEndpoint.h"
#include "platform/web/Fwd.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// Every request of a page (its documents and frames, forms sent, images, style sheets, scripts, fetches, its
// workers' scripts) passes the address policy for a page's requests (net::AddressPolicy) before the browser makes
// it: the browser holds each one back until it hears whether to go on. A refused one fails in the page, as
// access denied, and leaves a line naming the address masked. Addresses that lead nowhere (data:, blob:,
// about:) hold their content themselves or were made by the page, and pass; the browser asks about none of
// them. Refusals are written to the page's RefusalLog, which bounds them. A request to the application's origin
// (net::ApplicationOrigin) that passes goes on to the server the browser reads the origin from (OriginServer), with
// the pass that names the file it is to get: the browser reads the file from there as from a site, and nothing of
// it crosses the pipe or the game's frame. Nor does a page reach this machine or its local network
// (net::LocalEndpoint) but at the addresses the game gave its view (allow): not another program's port there.
class PageRequests {
public:
    // The event of a request held back.
    static constexpr std::string_view pausedEvent = "Fetch.requestPaused";
    // The parameters of `Fetch.enable` that hold back every request.
    static nlohmann::json holdAll();

    explicit PageRequests(RefusalLog& log);
    PageRequests(const PageRequests&) = delete;
    PageRequests& operator=(const PageRequests&) = delete;

    // The proxy that nothing reaches, which the browser is told never to look up.
    static constexpr std::string_view nowhereProxy = "nowhere.invalid";

    // The settings of the page's browser context (Target.createBrowserContext) by which the browser itself connects
    // to no service of this machine but those allowed and the application's origin, whatever it connects for (a
    // connection made ahead, a target no check holds): it sends all else there through a proxy that is nowhere.
    // Where the environment names a proxy, the browser's own settings are kept, and only the checks refuse.
    [[nodiscard]] nlohmann::json contextSettings() const;
    // Lets the page's requests reach the service of `address` (an address the game gives the view) should it lie on
    // this machine or its local network; true when it does and was not allowed yet, which contextSettings then
    // change for.
    bool allow(std::string_view address);
    // Lets the request go on, to the application's server with its pass or elsewhere, or fails it.
    void decide(Browser& browser, const std::string& sessionId, const nlohmann::json& params);
    // Writes the line of a request the browser told of in a message too long to be read (Browser::tooLongEvent),
    // which the browser has failed.
    void tooLong(const nlohmann::json& params);

private:
    RefusalLog& m_log;
    std::vector<net::LocalEndpoint> m_allowed;
};

} // namespace platform::web
