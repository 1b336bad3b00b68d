#pragma once

#include "game/tracker/impl/TrackerImpl.h"
#include "platform/MainLoop.h"
#include "platform/events/Fwd.h"
#include "platform/media/StageWebView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tracker::impl {

// The back end over the learning platform's tracker page in a hidden web view. Each call runs the page
// function at once ("javascript:ActionTrace(...)"), also while the page is loading; the page answers by
// trying to go to an address whose query names the request (TrackerAnswer), which the view holds back. The
// page's first load makes the back end ready; a later one is the page opened again (reopened).
class WebViewTracker : public TrackerImpl {
public:
    static constexpr std::string_view notSupported =
        "StageWebView not supported on this platform ! Game will not be tracked.";
    static constexpr std::string_view noPageAddress =
        "The configuration has no \"mobile-tracker-url\" ! Game will not be tracked.";

    // Null, with `failure` saying why, on a platform without web views or when the configuration names no
    // page, or one that net::AddressPolicy refuses. The page address comes from the configuration key
    // "mobile-tracker-url"; the page opens at its normalised form, as the browser reads it.
    static std::unique_ptr<WebViewTracker> create(std::string& failure,
                                                  platform::MainLoop& loop = platform::MainLoop::instance());

    WebViewTracker(const std::string& pageAddress, platform::MainLoop& loop);
    ~WebViewTracker() override;

    // The page call's argument: a JavaScript string literal that gives the page exactly the text.
    static std::string prepareParam(std::string_view text);

protected:
    void call(std::string_view function, std::optional<std::string_view> first, std::optional<std::string_view> second,
              std::optional<std::string_view> third) override;

private:
    void onViewLoaded(platform::events::Event& event);
    void onViewFailed(platform::events::ErrorEvent& event);
    void onTrackerMessage(platform::events::LocationChangeEvent& event);

    std::unique_ptr<platform::media::StageWebView> m_view;
    bool m_loaded = false;
};

} // namespace tracker::impl
