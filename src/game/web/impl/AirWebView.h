#pragma once

#include "game/web/impl/IWebViewImpl.h"
#include "platform/GuardedPoster.h"
#include "platform/MainLoop.h"
#include "platform/events/Fwd.h"
#include "platform/media/Fwd.h"
#include "platform/web/RefusalLog.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace web::impl {

// A full-screen page in the platform's web view, on the application's stage. The page closes itself or
// calls a keyword of the game by trying to open an address whose query names it (KeywordCall): such a
// navigation is held back; any other goes ahead when net::AddressPolicy lets the address through, and is held
// back with a warning, its keyword unread, when it does not. Page calls run a moment after they are asked for.
class AirWebView : public IWebViewImpl {
public:
    static constexpr std::string_view notSupported = "StageWebView not supported on this platform!";

    // Null, after a critical line, on a platform without web views; `failure` then holds notSupported.
    static std::shared_ptr<AirWebView> create(std::string& failure,
                                              platform::MainLoop& loop = platform::MainLoop::instance());

    explicit AirWebView(platform::MainLoop& loop);
    ~AirWebView() override;
    AirWebView(const AirWebView&) = delete;
    AirWebView& operator=(const AirWebView&) = delete;

    // Covers the game's frame on the stage (the whole stage without a game), again whenever the stage is
    // resized, then opens the address as the browser reads it
    // (net::AddressPolicy's form). An address the policy refuses for a page (code, another scheme, a file
    // outside the application folder) fails instead, in the next gap.
    void showURL(const std::string& url) override;
    // Runs function(arguments...) in the page one millisecond later, if the page is still there; the same call asked
    // again before then runs once.
    void sendData(std::string_view function, const std::vector<Argument>& arguments) override;
    // The text of one argument in the call: a text as a JavaScript string literal, a number as the
    // runtime writes it.
    static std::string prepareParam(const Argument& value);
    void initCallbacks(CloseFunction close, std::shared_ptr<const KeywordMap> keywords, FailFunction failed) override;
    void dispose() override;
    void closeView(const std::optional<std::string>& data);

private:
    void coverStage();
    void onStageResized(platform::events::Event& event);
    void onLocationChanging(platform::events::LocationChangeEvent& event);
    void onLoaded(platform::events::Event& event);
    void onFailed(platform::events::ErrorEvent& event);
    void fail(const std::string& reason);

    platform::MainLoop& m_loop;
    platform::GuardedPoster m_poster;
    std::shared_ptr<platform::media::StageWebView> m_webView;
    CloseFunction m_onQuit;
    std::shared_ptr<const KeywordMap> m_keywordCallbacksRef;
    // The calls asked for that have not run yet.
    std::shared_ptr<std::set<std::string>> m_waitingCalls = std::make_shared<std::set<std::string>>();
    FailFunction m_onFailed;
    // A page may ask for refused addresses without end: the first few of each page in full, then their count.
    platform::web::RefusalLog m_refusals{"navigations"};
    // Until the first page has loaded, an address the view refuses means the page is not shown.
    bool m_loaded = false;
    // A page was asked for: the view covers the stage.
    bool m_covering = false;
};

} // namespace web::impl
