#include "game/web/impl/AirWebView.h"

#include "game/Application.h"
#include "game/web/impl/KeywordCall.h"
#include "platform/display/Stage.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/JsStringLiteral.h"
#include "platform/ecma/NumberToString.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/Event.h"
#include "platform/events/LocationChangeEvent.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/StageWebView.h"
#include "platform/net/AddressPolicy.h"
#include "platform/net/MaskedAddress.h"
#include "platform/utils/Timeout.h"
#include "platform/web/WebViewBackend.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace web::impl {

using platform::ecma::formatText;
using platform::events::ErrorEvent;
using platform::events::Event;
using platform::events::LocationChangeEvent;
using platform::media::StageWebView;
using platform::net::AddressPolicy;
using platform::net::AddressUse;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

std::shared_ptr<AirWebView> AirWebView::create(std::string& failure, platform::MainLoop& loop) {
    if (!StageWebView::isSupported()) {
        Monitoring::log(Criticality::critical, notSupported, "webview");
        failure = notSupported;
        return nullptr;
    }
    return std::make_shared<AirWebView>(loop);
}

AirWebView::AirWebView(platform::MainLoop& loop)
    : m_loop(loop), m_poster(loop), m_webView(std::make_shared<StageWebView>(loop)) {
    m_webView->setStage(platform::display::Stage::current());
    m_webView->addEventListener(LocationChangeEvent::LOCATION_CHANGING, {this, &AirWebView::onLocationChanging});
    m_webView->addEventListener(Event::COMPLETE, {this, &AirWebView::onLoaded});
    m_webView->addEventListener(ErrorEvent::ERROR, {this, &AirWebView::onFailed});
    if (auto* stage = m_webView->stage()) {
        stage->addEventListener(Event::RESIZE, {this, &AirWebView::onStageResized});
    }
}

AirWebView::~AirWebView() {
    dispose();
}

void AirWebView::showURL(const std::string& url) {
    if (!m_webView) {
        return;
    }
    const auto verdict = AddressPolicy::judge(AddressUse::page, url);
    if (verdict.refusal) {
        // Told in the gap, as the view tells its own refusals.
        m_poster.post([this, reason = formatText("its address is refused ({})", *verdict.refusal)] { fail(reason); });
        return;
    }
    m_covering = true;
    m_refusals.setPage(verdict.address);
    coverStage();
    // The browser reads the address as it was checked.
    m_webView->loadURL(verdict.address);
}

void AirWebView::sendData(std::string_view function, const std::vector<Argument>& arguments) {
    std::string call = "javascript:";
    call += function;
    call += '(';
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        call += index == 0 ? "" : ",";
        call += prepareParam(arguments[index]);
    }
    call += ')';
    // A page that asks without end is answered once per call waiting, not once per ask: nothing piles up.
    if (!m_waitingCalls->insert(call).second) {
        return;
    }
    platform::utils::setTimeout(
        [view = std::weak_ptr<StageWebView>(m_webView), waiting = m_waitingCalls, call] {
            waiting->erase(call);
            if (auto current = view.lock()) {
                current->loadURL(call);
            }
        },
        1, m_loop);
}

std::string AirWebView::prepareParam(const Argument& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return platform::ecma::jsStringLiteral(*text);
    }
    return platform::ecma::numberToString(std::get<double>(value));
}

void AirWebView::initCallbacks(CloseFunction close, std::shared_ptr<const KeywordMap> keywords, FailFunction failed) {
    m_onQuit = std::move(close);
    m_keywordCallbacksRef = std::move(keywords);
    m_onFailed = std::move(failed);
}

void AirWebView::dispose() {
    m_poster.cancel();
    m_refusals.close();
    if (!m_webView) {
        return;
    }
    m_webView->removeEventListener(LocationChangeEvent::LOCATION_CHANGING, {this, &AirWebView::onLocationChanging});
    m_webView->removeEventListener(Event::COMPLETE, {this, &AirWebView::onLoaded});
    m_webView->removeEventListener(ErrorEvent::ERROR, {this, &AirWebView::onFailed});
    if (auto* stage = m_webView->stage()) {
        stage->removeEventListener(Event::RESIZE, {this, &AirWebView::onStageResized});
    }
    m_webView->dispose();
    // The view may be telling us something right now.
    m_loop.releaseLater(std::move(m_webView));
}

void AirWebView::closeView(const std::optional<std::string>& data) {
    if (m_onQuit) {
        m_onQuit(data.value_or(""));
    }
}

void AirWebView::onLocationChanging(LocationChangeEvent& event) {
    const std::string& address = event.location();
    if (address.size() > KeywordCall::maxAddressLength) {
        event.preventDefault();
        m_refusals.refused(formatText("A page tried to open an address longer than {} bytes, which is not followed.",
                                      KeywordCall::maxAddressLength));
        return;
    }
    // A page may lead only where a page may be opened: whatever it asks on the way there is not heard.
    if (const auto refusal = AddressPolicy::refusal(AddressUse::navigation, address)) {
        event.preventDefault();
        m_refusals.refused(formatText("A page tried to open {}, which is refused ({}).",
                                      platform::ecma::inQuotes(platform::net::maskedAddress(address)), *refusal));
        return;
    }
    const auto call = KeywordCall::read(address);
    if (!call) {
        return;
    }
    if (call->keyword == "closeview") {
        event.preventDefault();
        closeView(call->data.value_or(""));
        return;
    }
    if (!m_keywordCallbacksRef) {
        return;
    }
    const auto entry = m_keywordCallbacksRef->find(call->keyword);
    if (entry == m_keywordCallbacksRef->end()) {
        return;
    }
    event.preventDefault();
    // The function may change the map.
    const KeywordFunction function = entry->second;
    if (function) {
        function(call->data);
    }
}

void AirWebView::coverStage() {
    const auto* stage = m_webView->stage();
    // The page stands in the game's frame, as the scene does, when the game is on this stage.
    if (const Application* game = Application::global; game != nullptr && stage != nullptr && game->stage() == stage) {
        if (const auto frame = game->sceneFrame()) {
            m_webView->setViewPort(*frame);
            return;
        }
    }
    m_webView->setViewPort(platform::geom::Rectangle(0, 0, stage != nullptr ? stage->stageWidth() : 0,
                                                     stage != nullptr ? stage->stageHeight() : 0));
}

void AirWebView::onStageResized(Event&) {
    if (m_covering) {
        coverStage();
    }
}

void AirWebView::onLoaded(Event&) {
    m_loaded = true;
}

void AirWebView::onFailed(ErrorEvent& event) {
    // A page that stays where it is when it asks for an address the view refuses is still shown.
    if (event.errorID() == platform::web::WebViewClient::addressRefused && m_loaded) {
        return;
    }
    fail(event.text());
}

void AirWebView::fail(const std::string& reason) {
    if (m_onFailed) {
        m_onFailed(reason);
    }
}

} // namespace web::impl
