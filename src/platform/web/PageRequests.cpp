#include "platform/web/PageRequests.h"

#include "platform/ecma/FormatText.h"
#include "platform/net/AddressPolicy.h"
#include "platform/net/MaskedAddress.h"
#include "platform/utils/Base64.h"
#include "platform/web/Browser.h"
#include "platform/web/DevToolsPipe.h"
#include "platform/web/RefusalLog.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform::web {

namespace {
// Room for what a fulfilment holds beside its body: its ids and headers.
constexpr std::size_t answerFrame = 4096;

// The request's "Range" header, whatever the case of its name; empty without one.
std::string rangeOf(const nlohmann::json& request) {
    const auto& headers = DevToolsMessage::memberOf(request, "headers");
    if (!headers.is_object()) {
        return {};
    }
    for (const auto& [name, value] : headers.items()) {
        if (name.size() == 5 && std::equal(name.begin(), name.end(), "range", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            return value.is_string() ? value.get<std::string>() : std::string();
        }
    }
    return {};
}
} // namespace

nlohmann::json PageRequests::holdAll() {
    return {{"patterns", nlohmann::json::array({{{"urlPattern", "*"}}})}};
}

PageRequests::PageRequests(MainLoop& loop, RefusalLog& log)
    : m_loop(loop), m_log(log), m_frameListener(loop.addEnterFrame([this] {
          m_answeredThisFrame = 0;
          answerWaiting();
      })) {}

PageRequests::~PageRequests() {
    m_loop.removeEnterFrame(m_frameListener);
}

void PageRequests::decide(Browser& browser, const std::string& sessionId, const nlohmann::json& params) {
    const std::string requestId = DevToolsMessage::textOf(params, "requestId");
    const auto& request = DevToolsMessage::memberOf(params, "request");
    const std::string url = DevToolsMessage::textOf(request, "url");
    const auto verdict = net::AddressPolicy::judge(net::AddressUse::request, url);
    if (verdict.refusal) {
        browser.send("Fetch.failRequest", {{"requestId", requestId}, {"errorReason", "AccessDenied"}}, sessionId);
        m_log.refused(ecma::formatText("a page asked for {}, which is refused ({})",
                                       ecma::inQuotes(net::maskedAddress(url)), *verdict.refusal));
        return;
    }
    if (verdict.kind != net::AddressKind::content) {
        browser.send("Fetch.continueRequest", {{"requestId", requestId}}, sessionId);
        return;
    }
    m_browser = browser.weak_from_this();
    m_waiting.push_back(
        {sessionId, requestId, url, DevToolsMessage::textOf(request, "method"), verdict.file, rangeOf(request), {}});
    answerWaiting();
}

void PageRequests::clear() {
    m_waiting.clear();
    m_browser.reset();
}

void PageRequests::answerWaiting() {
    const auto browser = m_browser.lock();
    if (!browser || browser->ended()) {
        m_waiting.clear();
        return;
    }
    while (!m_waiting.empty()) {
        Waiting& next = m_waiting.front();
        if (!next.answer) {
            next.answer = OriginAnswer::of(next.method, next.file, next.range);
        }
        const std::size_t body = next.answer->body.size();
        const bool fitsPipe =
            browser->unsentBytes() + utils::Base64::encodedSize(body) + answerFrame < DevToolsPipe::maxTextBytes;
        const bool fitsFrame = m_answeredThisFrame == 0 || m_answeredThisFrame + body <= OriginAnswer::maxPartBytes;
        if (!fitsPipe || !fitsFrame) {
            return;
        }
        m_answeredThisFrame += std::max<std::size_t>(body, 1);
        const Waiting answered = std::move(next);
        m_waiting.pop_front();
        fulfil(*browser, answered);
    }
}

void PageRequests::fulfil(Browser& browser, const Waiting& waiting) {
    const OriginAnswer& answer = *waiting.answer;
    if (answer.refusal) {
        browser.send("Fetch.failRequest", {{"requestId", waiting.requestId}, {"errorReason", "Failed"}},
                     waiting.sessionId);
        m_log.refused(ecma::formatText("a page asked for {} whole, which is refused ({})",
                                       ecma::inQuotes(net::maskedAddress(waiting.url)), *answer.refusal));
        return;
    }
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : answer.headers) {
        headers.push_back({{"name", name}, {"value", value}});
    }
    nlohmann::json params{
        {"requestId", waiting.requestId}, {"responseCode", answer.status}, {"responseHeaders", headers}};
    if (!answer.body.empty()) {
        params["body"] = utils::Base64::encode(answer.body);
    }
    browser.send("Fetch.fulfillRequest", std::move(params), waiting.sessionId);
}

} // namespace platform::web
