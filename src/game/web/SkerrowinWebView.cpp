#include "game/web/SkerrowinWebView.h"

#include "game/Application.h"
#include "game/util/GPS.h"
#include "game/util/GPSData.h"
#include "game/web/AneBridge.h"
#include "game/web/SystemsPause.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/UriComponent.h"
#include "platform/net/MaskedAddress.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <utility>

namespace web {

using platform::ecma::formatText;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

namespace {

std::string decoded(std::string_view side) {
    std::string spaced(side);
    std::ranges::replace(spaced, '+', ' ');
    return platform::ecma::decodeURIComponent(spaced).value_or(spaced);
}

} // namespace

std::shared_ptr<SkerrowinWebView> SkerrowinWebView::create(CloseFunction close, std::string& failure,
                                                           FailFunction failed, platform::MainLoop& loop) {
    std::shared_ptr<SkerrowinWebView> view(new SkerrowinWebView(std::move(close), std::move(failed)));
    SkerrowinWebView* self = view.get();
    view->m_loop = &loop;
    view->m_webView = WebView::create([self](const std::string& data) { self->onViewClose(data); },
                                      [self](const std::string& reason) { self->onViewFailed(reason); }, failure, loop);
    if (!view->m_webView) {
        return nullptr;
    }
    const std::pair<std::string_view, void (SkerrowinWebView::*)()> keywords[] = {
        {"getGPSData", &SkerrowinWebView::onGetGPSData},
        {"scanQRCode", &SkerrowinWebView::onScanQRCode},
        {"scanBeaconNames", &SkerrowinWebView::onScanBeaconNames},
        {"startScanBeacons", &SkerrowinWebView::onStartScanBeacons},
        {"stopScanBeacons", &SkerrowinWebView::onStopScanBeacons},
        {"disableScanBeacons", &SkerrowinWebView::onDisableScan},
    };
    for (const auto& keyword : keywords) {
        view->m_webView->addKeywordCallback(
            keyword.first, [self, handler = keyword.second](const std::optional<std::string>&) { (self->*handler)(); });
    }
    view->m_aneBridge =
        std::make_unique<AneBridge>([self](const std::string& code) { self->onQRCodeScanned(code); },
                                    [self](const std::string& names) { self->onBeaconNamesScanned(names); });
    return view;
}

SkerrowinWebView::SkerrowinWebView(CloseFunction close, FailFunction failed)
    : m_closeCb(std::move(close)), m_failCb(std::move(failed)) {}

SkerrowinWebView::~SkerrowinWebView() {
    dispose();
}

void SkerrowinWebView::showUrl(const std::string& url, WebView::Parameters parameters) {
    if (!m_webView) {
        return;
    }
    m_showing = true;
    m_address = url;
    if (url.empty()) {
        Monitoring::log(Criticality::warning, "WebView URL is empty, skipping", "webview");
        onViewClose("");
        return;
    }
    // Before the page is asked for: the page may be refused at once.
    pauseAllSystems(true);
    m_webView->showURL(url, std::move(parameters), true, false);
}

void SkerrowinWebView::pauseAllSystems(bool pause) {
    if (pause == m_holding) {
        return;
    }
    m_holding = pause;
    if (pause) {
        SystemsPause::hold();
    } else {
        SystemsPause::release();
    }
}

void SkerrowinWebView::onViewClose(const std::string& data) {
    if (!endPage() || !m_closeCb) {
        return;
    }
    // The caller may dispose of this view.
    const CloseFunction close = m_closeCb;
    close(readResult(data), data);
}

void SkerrowinWebView::onViewFailed(const std::string& reason) {
    if (!m_showing) {
        return;
    }
    Monitoring::log(Criticality::warning,
                    formatText("The page {} could not be shown: {}.",
                               platform::ecma::inQuotes(platform::net::maskedAddress(m_address)), reason),
                    "webview");
    if (!m_failCb) {
        onViewClose("");
        return;
    }
    endPage();
    const FailFunction failed = m_failCb;
    failed();
}

bool SkerrowinWebView::endPage() {
    if (!m_showing) {
        return false;
    }
    m_showing = false;
    if (m_aneBridge) {
        m_aneBridge->stopScanBeacons();
    }
    pauseAllSystems(false);
    return true;
}

SkerrowinWebView::Result SkerrowinWebView::readResult(std::string_view data) {
    Result result;
    if (data.empty()) {
        return result;
    }
    std::size_t start = 0;
    while (start <= data.size()) {
        const std::size_t end = std::min(data.find('&', start), data.size());
        const std::string_view pair = data.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        std::string value;
        if (equals != std::string_view::npos) {
            const std::string_view rest = pair.substr(equals + 1);
            value = decoded(rest.substr(0, rest.find('=')));
        }
        result[decoded(pair.substr(0, equals))] = std::move(value);
        start = end + 1;
    }
    return result;
}

void SkerrowinWebView::sendText(std::string_view function, const std::string& text) {
    if (m_webView) {
        m_webView->sendData(function, {"'" + text + "'"});
    }
}

void SkerrowinWebView::onGetGPSData() {
    const auto* application = Application::global;
    sendText("setGPSData", application != nullptr && application->gps ? application->gps->getDataJson()
                                                                      : util::GPSData().toJsonStr());
}

void SkerrowinWebView::onScanQRCode() {
    Monitoring::log(Criticality::info, "Web view ask for QR code", "webview");
    if (m_aneBridge) {
        m_aneBridge->scanQRCode();
    }
}

void SkerrowinWebView::onScanBeaconNames() {
    Monitoring::log(Criticality::warning, "scanBeaconNames request not supported anymore", "webview");
}

void SkerrowinWebView::onStartScanBeacons() {
    Monitoring::log(Criticality::info, "Web view starts beacon scan", "webview");
    if (m_aneBridge) {
        m_aneBridge->startScanBeacons();
    }
}

void SkerrowinWebView::onStopScanBeacons() {
    Monitoring::log(Criticality::info, "Web view stops beacon scan", "webview");
    if (m_aneBridge) {
        m_aneBridge->stopScanBeacons();
    }
}

void SkerrowinWebView::onDisableScan() {
    Monitoring::log(Criticality::warning, "disableScanBeacons request not supported anymore", "webview");
}

void SkerrowinWebView::onQRCodeScanned(const std::string& code) {
    sendText("setQRCodeScan", code);
}

void SkerrowinWebView::onBeaconNamesScanned(const std::string& names) {
    sendText("setBeaconNames", names);
}

void SkerrowinWebView::dispose() {
    m_showing = false;
    pauseAllSystems(false);
    if (m_webView) {
        m_webView->dispose();
        // The view may be telling us something right now.
        m_loop->releaseLater(std::exchange(m_webView, nullptr));
    }
    if (m_aneBridge) {
        m_aneBridge->dispose();
        m_aneBridge.reset();
    }
}

} // namespace web
