#pragma once

#include "game/web/Fwd.h"
#include "game/web/WebView.h"
#include "platform/MainLoop.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace web {

// The game's full-screen page: shows a page of the learning platform over the game, holds the engine's
// systems still while it is up (SystemsPause), answers the page's requests for the player's location, and
// when the page closes lets the game go on and hands the caller the page's result. Its owner disposes of it
// once done; a caller that drops it from inside one of its calls hands it to MainLoop::releaseLater.
class SkerrowinWebView {
public:
    // The page's close data read as name and value pairs.
    using Result = std::map<std::string, std::string>;
    using CloseFunction = std::function<void(const Result& result, const std::string& data)>;
    // The page could not be shown, or was lost; the reason is logged already.
    using FailFunction = std::function<void()>;

    // Null on a platform without web views; `failure` then says why. Without `failed`, a page that cannot
    // be shown closes without data.
    static std::shared_ptr<SkerrowinWebView> create(CloseFunction close, std::string& failure,
                                                    FailFunction failed = nullptr,
                                                    platform::MainLoop& loop = platform::MainLoop::instance());
    ~SkerrowinWebView();
    SkerrowinWebView(const SkerrowinWebView&) = delete;
    SkerrowinWebView& operator=(const SkerrowinWebView&) = delete;

    // Shows the page, with the game's parameters added to its address (WebView::showURL with origin and
    // random), and holds the systems still. An empty address is not shown: the page closes at once.
    void showUrl(const std::string& url, WebView::Parameters parameters = {});
    void pauseAllSystems(bool pause);
    void onViewClose(const std::string& data);
    void onStopScanBeacons();
    void onStartScanBeacons();
    void onScanQRCode();
    void onScanBeaconNames();
    void onQRCodeScanned(const std::string& code);
    void onGetGPSData();
    void onDisableScan();
    void onBeaconNamesScanned(const std::string& names);
    void dispose();

    // "a+b=c%26d&flag" gives {"a b": "c&d", "flag": ""}: pairs split at "&", then at "=" (what follows a
    // second "=" is dropped), each side with "+" as a blank and percent-escapes decoded; a side whose escapes
    // are malformed is kept as it came. A later pair replaces an earlier one of the same name.
    static Result readResult(std::string_view data);

private:
    SkerrowinWebView(CloseFunction close, FailFunction failed);
    void onViewFailed(const std::string& reason);
    // The close step: stops the scan and lets the systems go; false when no page was up.
    bool endPage();
    void sendText(std::string_view function, const std::string& text);

    std::shared_ptr<WebView> m_webView;
    CloseFunction m_closeCb;
    FailFunction m_failCb;
    std::unique_ptr<AneBridge> m_aneBridge;
    std::string m_address;
    bool m_showing = false;
    bool m_holding = false;
    platform::MainLoop* m_loop = nullptr;
};

} // namespace web
