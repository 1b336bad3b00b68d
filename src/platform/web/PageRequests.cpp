#include "platform/web/PageRequests.h"

#include "platform/ecma/FormatText.h"
#include "platform/net/AddressPolicy.h"
#include "platform/net/MaskedAddress.h"
#include "platform/web/Browser.h"
#include "platform/web/RefusalLog.h"

namespace platform::web {

nlohmann::json PageRequests::holdAll() {
    return {{"patterns", nlohmann::json::array({{{"urlPattern", "*"}}})}};
}

void PageRequests::decide(Browser& browser, const std::string& sessionId, const nlohmann::json& params,
                          RefusalLog& log) {
    const std::string requestId = DevToolsMessage::textOf(params, "requestId");
    const std::string url = DevToolsMessage::textOf(DevToolsMessage::memberOf(params, "request"), "url");
    const auto refused = net::AddressPolicy::refusal(net::AddressUse::request, url);
    if (!refused) {
        browser.send("Fetch.continueRequest", {{"requestId", requestId}}, sessionId);
        return;
    }
    browser.send("Fetch.failRequest", {{"requestId", requestId}, {"errorReason", "AccessDenied"}}, sessionId);
    log.refused(ecma::formatText("a page asked for {}, which is refused ({})", ecma::inQuotes(net::maskedAddress(url)),
                                 *refused));
}

} // namespace platform::web
