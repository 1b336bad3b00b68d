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

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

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

// The target of the request line the browser writes for the address: its path and query.
std::string targetOf(std::string_view url) {
    const auto authority = url.find("://");
    const auto path = url.find('/', authority == std::string_view::npos ? 0 : authority + 3);
    if (path == std::string_view::npos) {
        return "/";
    }
    return std::string(url.substr(path, url.find('#', path) - path));
}

// The proxy bypass rules of the names that end in a letter but for the names of this machine ("localhost" and those
// ending so): no address and no such name. The browser's rule "*" would match all of them, and overrule "<-loopback>".
std::string namesElsewhere() {
    constexpr std::string_view machine = "localhost";
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
    constexpr std::string_view others = "0123456789-.";
    std::string rules;
    for (std::size_t kept = 0; kept < machine.size(); ++kept) {
        const auto ending = machine.substr(machine.size() - kept);
        const char next = machine[machine.size() - kept - 1];
        const std::string before = kept == 0 ? std::string(letters) : std::string(letters) + std::string(others);
        for (const char c : before) {
            if (c != next) {
                rules += fmt::format("*{}{};", c, ending);
            }
        }
    }
    return rules;
}

} // namespace

nlohmann::json PageRequests::holdAll() {
    return {{"patterns", nlohmann::json::array({{{"urlPattern", "*"}}})}};
}

PageRequests::PageRequests(RefusalLog& log) : m_log(log) {}

nlohmann::json PageRequests::contextSettings() const {
    // A proxy the environment names is the player's way out, which the browser follows as it did.
    for (const char* name : {"all_proxy", "ALL_PROXY", "https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"}) {
        if (const char* value = std::getenv(name); value != nullptr && value[0] != 0) {
            return nlohmann::json::object();
        }
    }
    // Later rules overrule earlier ones: the names and addresses of this machine, which the browser otherwise reaches
    // directly whatever its proxy, go through the proxy that is nowhere, as does what no rule matches (an address);
    // but the allowed ones, and other names, go directly.
    static const std::string elsewhere = namesElsewhere();
    std::string bypass;
    for (const auto& endpoint : m_allowed) {
        if (endpoint.loopback) {
            bypass += fmt::format("127.0.0.1:{0};localhost:{0};[::1]:{0};", endpoint.port);
        } else {
            bypass += fmt::format("{}:{};", endpoint.host, endpoint.port);
        }
    }
    return {{"proxyServer", fmt::format("http://{}:9", nowhereProxy)},
            {"proxyBypassList", "<-loopback>;" + elsewhere + bypass}};
}

bool PageRequests::allow(std::string_view address) {
    auto endpoint = net::LocalEndpoint::of(address);
    if (!endpoint ||
        std::any_of(m_allowed.begin(), m_allowed.end(), [&](const auto& own) { return own.sameAs(*endpoint); })) {
        return false;
    }
    m_allowed.push_back(std::move(*endpoint));
    return true;
}

void PageRequests::decide(Browser& browser, const std::string& sessionId, const nlohmann::json& params) {
    const std::string requestId = DevToolsMessage::textOf(params, "requestId");
    const auto& request = DevToolsMessage::memberOf(params, "request");
    const std::string url = DevToolsMessage::textOf(request, "url");
    auto verdict = net::AddressPolicy::judge(net::AddressUse::request, url);
    if (const auto local = net::LocalEndpoint::of(url);
        local && !verdict.refusal && verdict.kind == net::AddressKind::web &&
        std::none_of(m_allowed.begin(), m_allowed.end(), [&](const auto& own) { return own.sameAs(*local); })) {
        verdict.refusal = "a page reaches no service of this machine or its network but its own";
    }
    OriginServer* server = browser.originServer();
    const bool content = !verdict.refusal && verdict.kind == net::AddressKind::content;
    const std::string pass = content && server != nullptr
                                 ? server->admit(Folders::application() / verdict.file,
                                                 DevToolsMessage::textOf(request, "method"), targetOf(url))
                                 : "";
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
