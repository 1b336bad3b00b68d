#include "platform/web/PageRequests.h"

#include "platform/Folders.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/AddressPolicy.h"
#include "platform/net/MaskedAddress.h"
#include "platform/web/Browser.h"
#include "platform/web/DevToolsMessage.h"
#include "platform/web/OriginRequest.h"
#include "platform/web/OriginServer.h"
#include "platform/web/RefusalLog.h"

namespace platform::web {

namespace {
// The request's header fields as the browser is to send them, with the pass added (in place of one the page set).
nlohmann::json fieldsWith(const nlohmann::json& request, const std::string& pass) {
    nlohmann::json fields = nlohmann::json::array();
    const auto& headers = DevToolsMessage::memberOf(request, "headers");
    if (headers.is_object()) {
        for (const auto& [name, value] : headers.items()) {
            if (value.is_string() && !std::equal(name.begin(), name.end(), OriginRequest::passField.begin(),
                                                 OriginRequest::passField.end(), [](char a, char b) {
                                                     return std::tolower(static_cast<unsigned char>(a)) ==
                                                            std::tolower(static_cast<unsigned char>(b));
                                                 })) {
                fields.push_back({{"name", name}, {"value", value}});
            }
        }
    }
    fields.push_back({{"name", OriginRequest::passField}, {"value", pass}});
    return fields;
}
} // namespace

nlohmann::json PageRequests::holdAll() {
    return {{"patterns", nlohmann::json::array({{{"urlPattern", "*"}}})}};
}

PageRequests::PageRequests(RefusalLog& log) : m_log(log) {}

void PageRequests::decide(Browser& browser, const std::string& sessionId, const nlohmann::json& params) {
    const std::string requestId = DevToolsMessage::textOf(params, "requestId");
    const auto& request = DevToolsMessage::memberOf(params, "request");
    const std::string url = DevToolsMessage::textOf(request, "url");
    auto verdict = net::AddressPolicy::judge(net::AddressUse::request, url);
    OriginServer* server = browser.originServer();
    const bool content = !verdict.refusal && verdict.kind == net::AddressKind::content;
    const std::string pass = content && server != nullptr ? server->admit(Folders::application() / verdict.file) : "";
    if (content && pass.empty()) {
        verdict.refusal = "the application's files cannot be served";
    }
    if (verdict.refusal) {
        browser.send("Fetch.failRequest", {{"requestId", requestId}, {"errorReason", "AccessDenied"}}, sessionId);
        m_log.refused(ecma::formatText("a page asked for {}, which is refused ({})",
                                       ecma::inQuotes(net::maskedAddress(url)), *verdict.refusal));
        return;
    }
    if (!content) {
        browser.send("Fetch.continueRequest", {{"requestId", requestId}}, sessionId);
        return;
    }
    browser.send("Fetch.continueRequest", {{"requestId", requestId}, {"headers", fieldsWith(request, pass)}},
                 sessionId);
}

void PageRequests::tooLong(const nlohmann::json& params) {
    const auto bytes = DevToolsMessage::integerOf(params, "bytes").value_or(0);
    m_log.refused(ecma::formatText(
        "the page {} sent a request to {} in a message of {} MiB, longer than the browser's messages are read, "
        "which is refused",
        ecma::inQuotes(m_log.page()), ecma::inQuotes(net::maskedAddress(DevToolsMessage::textOf(params, "url"))),
        bytes >> 20));
}

} // namespace platform::web
