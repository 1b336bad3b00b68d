#include "platform/web/PageRequests.h"

#include "platform/Diagnostics.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/ExternalAddress.h"
#include "platform/net/MaskedAddress.h"
#include "platform/web/Browser.h"
#include "platform/web/UrlScheme.h"

#include <optional>

namespace platform::web {

nlohmann::json PageRequests::holdAll() {
    return {{"patterns", nlohmann::json::array({{{"urlPattern", "*"}}})}};
}

void PageRequests::decide(Browser& browser, const std::string& sessionId, const nlohmann::json& params) {
    const std::string requestId = DevToolsMessage::textOf(params, "requestId");
    const std::string url = DevToolsMessage::textOf(DevToolsMessage::memberOf(params, "request"), "url");
    const std::string scheme = urlScheme(url);
    const bool nowhere = scheme == "data" || scheme == "blob" || scheme == "about";
    const auto refusal = nowhere ? std::nullopt : net::ExternalAddress::refusal(url);
    if (!refusal) {
        browser.send("Fetch.continueRequest", {{"requestId", requestId}}, sessionId);
        return;
    }
    browser.send("Fetch.failRequest", {{"requestId", requestId}, {"errorReason", "AccessDenied"}}, sessionId);
    Diagnostics::write("warning",
                       ecma::formatText("a page asked for {}, which is refused ({})",
                                        ecma::inQuotes(net::maskedAddress(url)), *refusal),
                       "webview");
}

} // namespace platform::web
