/*
 * Works in stages, each started by the one before: the view is made, the parameter file, if one is
 * named, is loaded and parsed, and only then is the page shown. The data the page closes with
 * comes back through onViewClose, which fills the third input before ending. A failure on the way
 * is logged and goes straight to onEnded, which also disposes of a loader still held in m_loader.
 */
#include "game/scenarioScript/action/global/ShowWebView.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/JsonStringify.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/net/MaskedAddress.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/utils/ShallowJson.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace scenarioScript::action::global {

using platform::ecma::formatText;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::scripts::functionString::StringValue;

namespace {

// The variable's text; none when it was not given or holds nothing.
std::optional<std::string> textOf(const std::shared_ptr<StringValue>& variable) {
    if (!variable) {
        return std::nullopt;
    }
    const auto value = variable->getValue();
    // Only a null value gives none; an empty text comes back as an empty string, so the callers
    // test for both.
    return value.isNull() ? std::nullopt : std::optional<std::string>(value.toText());
}

} // namespace

ShowWebView::ShowWebView() : WebPageAction("ShowWebView", {"m_url", "m_args", "m_outText"}) {}

// Defined here because the header only forward-declares URLLoader, and the unique_ptr needs the
// complete type to delete it.
ShowWebView::~ShowWebView() = default;

void ShowWebView::createView() {
    std::string failure;
    // Made before the file is loaded, so where no view can be had the action ends without loading
    // anything.
    if (!makeView(
            [this](const web::SkerrowinWebView::Result& result, const std::string& data) { onViewClose(result, data); },
            failure)) {
        Monitoring::log(Criticality::error,
                        formatText("Web view not supported on this platform yet, skipping. (error : {}).", failure),
                        "webview");
        onEnded();
        return;
    }
    const auto file = textOf(input<1>());
    // Naming no file is not a failure: the page is shown without parameters.
    if (!file || file->empty()) {
        Monitoring::log(Criticality::info, "Invalid or unspecified JSON file !", "webview");
        startWebView({});
        return;
    }
    m_loader = std::make_unique<platform::net::URLLoader>();
    // The limit and the listeners are in place before load() is called, so they apply from its
    // start.
    m_loader->maxBytes = maxParamBytes;
    m_loader->listeners.complete = [this] { jsonLoaded(); };
    m_loader->listeners.ioError = [this](const platform::events::IOErrorEvent& event) { onError(event.text); };
    m_loader->listeners.securityError = [this](const platform::events::SecurityErrorEvent& event) {
        onError(event.text);
    };
    m_loader->load(platform::net::URLRequest(*file));
}

void ShowWebView::jsonLoaded() {
    // Copied out first, because m_loader is null after the next statement.
    const std::string text = m_loader->text();
    // This runs inside the loader's own complete listener, and destroying the loader here would
    // destroy the callback being executed; the main loop lets go of it later.
    platform::MainLoop::instance().releaseLater(std::shared_ptr<platform::net::URLLoader>(std::move(m_loader)));
    std::string error;
    const auto value = platform::utils::ShallowJson::parse<nlohmann::ordered_json>(text, error);
    if (!value) {
        Monitoring::log(
            Criticality::error,
            formatText("The page parameter file {} is not JSON ({}), the page is not shown.",
                       platform::ecma::inQuotes(platform::net::maskedAddress(textOf(input<1>()).value_or(""))), error),
            "webview");
        onEnded();
        return;
    }
    // The text is written anew from the parsed value, so a file holding { "a": 1 } arrives as
    // {"a":1}.
    startWebView({{"param", platform::ecma::jsonStringify(*value)}});
}

void ShowWebView::onError(const std::string& text) {
    // The platform's text alone may not say which file it could not read.
    Monitoring::log(
        Criticality::error,
        formatText("The page parameter file {} could not be read: {}",
                   platform::ecma::inQuotes(platform::net::maskedAddress(textOf(input<1>()).value_or(""))), text),
        "ioerror");
    // The failed loader is still in m_loader here, and onEnded closes and releases it.
    onEnded();
}

void ShowWebView::startWebView(web::WebView::Parameters params) {
    const auto url = textOf(input<0>());
    if (!url || url->empty()) {
        Monitoring::log(Criticality::error, "No URL was given, stop webview launching", "webview");
        onEnded();
        return;
    }
    m_webView->showUrl(*url, std::move(params));
}

void ShowWebView::onViewClose(const web::SkerrowinWebView::Result&, const std::string& data) {
    if (!data.empty()) {
        // Only the first pair counts: "result=42&lang=fr" is cut to "result=42", from which
        // fillOutText stores "42". Without an "&", find gives npos and substr keeps the whole
        // text.
        fillOutText(data.substr(0, data.find('&')));
    }
    onEnded();
}

void ShowWebView::fillOutText(const std::string& text) {
    const auto& out = input<2>();
    if (!out) {
        return;
    }
    const std::size_t equals = text.find('=');
    // The split is at the first "=", so "q=a=b" stores "a=b". A text without "=" stores an empty
    // string, whereas empty closing data never gets here and leaves the input as it was.
    out->setValue(equals == std::string::npos ? std::string() : text.substr(equals + 1));
}

void ShowWebView::onEnded() {
    // The release is deferred as in jsonLoaded, because this may be running inside the loader's
    // own error listener.
    if (m_loader) {
        m_loader->close();
        platform::MainLoop::instance().releaseLater(std::shared_ptr<platform::net::URLLoader>(std::move(m_loader)));
    }
    WebPageAction::onEnded();
}

} // namespace scenarioScript::action::global
