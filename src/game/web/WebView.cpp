#include "game/web/WebView.h"

#include "game/Application.h"
#include "game/util/CallbackData.h"
#include "game/util/ExternalConfiguration.h"
#include "game/util/Hack.h"
#include "game/web/impl/AirWebView.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/MathRandom.h"
#include "platform/ecma/NumberToString.h"
#include "platform/ecma/StringCase.h"
#include "platform/ecma/UriComponent.h"
#include "platform/ecma/Utf8.h"
#include "platform/net/MaskedAddress.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cmath>
#include <utility>

namespace web {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

std::shared_ptr<WebView> WebView::create(CloseFunction onEnded, FailFunction onFailed, std::string& failure,
                                         platform::MainLoop& loop) {
    auto impl = impl::AirWebView::create(failure, loop);
    if (!impl) {
        return nullptr;
    }
    return std::make_shared<WebView>(std::move(impl), std::move(onEnded), std::move(onFailed), loop);
}

WebView::WebView(std::shared_ptr<impl::IWebViewImpl> impl, CloseFunction onEnded, FailFunction onFailed,
                 platform::MainLoop& loop)
    : m_onEnded(std::move(onEnded)),
      m_onFailed(std::move(onFailed)),
      m_keywordCallbacks(std::make_shared<impl::IWebViewImpl::KeywordMap>()),
      m_impl(std::move(impl)),
      m_loop(loop) {
    m_impl->initCallbacks([this](const std::optional<std::string>& data) { closedByView(data); }, m_keywordCallbacks,
                          [this](const std::string& reason) {
                              if (m_onFailed) {
                                  m_onFailed(reason);
                              }
                          });
}

namespace {
// A scenario's or a text table's value may be of any length; the page gets its start.
void cutLongValues(WebView::Parameters& parameters) {
    for (auto& [name, value] : parameters) {
        const auto kept = platform::ecma::firstCharacters(value, WebView::maxParameterCharacters);
        if (kept.size() < value.size()) {
            Monitoring::log(Criticality::warning,
                            formatText("The page parameter {} of {} bytes is cut to its first {} characters.",
                                       inQuotes(name), value.size(), WebView::maxParameterCharacters),
                            "webview");
            value = std::string(kept) + "…";
        }
    }
}
} // namespace

void WebView::showURL(const std::string& url, Parameters parameters, bool addOrigin, bool noRandom) {
    Monitoring::log(Criticality::verbose, formatText("WebView base url : {}", platform::net::maskedAddress(url)),
                    "webview");
    cutLongValues(parameters);
    if (addOrigin) {
        parameters["openedFrom"] = m_openedFrom;
        parameters["device"] = m_device;
    }
    if (!noRandom) {
        parameters["rand"] = platform::ecma::numberToString(std::floor(platform::ecma::mathRandom() * randomLimit));
    }
    if (const auto token = accessToken()) {
        parameters["accessToken"] = *token;
    }
    const std::string finalUrl = buildURL(util::Hack::adaptUrlToAvoidMixedContent(url), parameters);
    Monitoring::log(Criticality::verbose, formatText("WebView final url : {}", platform::net::maskedAddress(finalUrl)),
                    "webview");
    if (m_impl) {
        m_impl->showURL(finalUrl);
    }
}

std::optional<std::string> WebView::accessToken() {
    const auto* application = Application::global;
    if (application == nullptr || !application->externalConfig || !application->externalConfig->callbackData) {
        return std::nullopt;
    }
    const std::string& token = application->externalConfig->callbackData->accessToken;
    return token.empty() ? std::nullopt : std::optional<std::string>(token);
}

std::string WebView::buildURL(std::string_view url, const Parameters& parameters) {
    std::string query;
    for (const auto& [key, value] : parameters) {
        const auto encodedKey = platform::ecma::encodeURIComponent(key);
        const auto encodedValue = platform::ecma::encodeURIComponent(value);
        if (!encodedKey || !encodedValue) {
            Monitoring::log(Criticality::warning,
                            formatText("The page parameter {} is not UTF-8 text and is left out.",
                                       inQuotes(encodedKey ? key : "(not UTF-8)")),
                            "webview");
            continue;
        }
        query += query.empty() ? "" : "&";
        query += *encodedKey + "=" + *encodedValue;
    }
    const std::size_t hash = url.find('#');
    const std::size_t question = url.find('?');
    if (hash == std::string_view::npos) {
        return std::string(url) + (question == std::string_view::npos ? "?" : "&") + query;
    }
    const std::string_view beforeFragment = url.substr(0, hash);
    if (question == std::string_view::npos) {
        return std::string(beforeFragment) + "?" + query + std::string(url.substr(hash));
    }
    if (question < hash) {
        return std::string(beforeFragment) + "&" + query + std::string(url.substr(hash));
    }
    // A query written behind the fragment moves in front of it.
    return std::string(beforeFragment) + std::string(url.substr(question)) + "&" + query +
           std::string(url.substr(hash, question - hash));
}

void WebView::sendData(std::string_view function, const std::vector<Argument>& arguments) {
    if (m_impl) {
        m_impl->sendData(function, arguments);
    }
}

void WebView::removeKeywordCallback(std::string_view keyword) {
    m_keywordCallbacks->erase(platform::ecma::toLowerCase(keyword));
}

void WebView::dispose() {
    if (!m_impl) {
        return;
    }
    m_impl->dispose();
    // The back end may be telling us something right now.
    m_loop.releaseLater(std::exchange(m_impl, nullptr));
}

void WebView::closedByView(const std::optional<std::string>& data) {
    if (m_onEnded) {
        m_onEnded(data.value_or(""));
    }
}

void WebView::addKeywordCallback(std::string_view keyword, KeywordFunction function) {
    (*m_keywordCallbacks)[platform::ecma::toLowerCase(keyword)] = std::move(function);
}

} // namespace web
