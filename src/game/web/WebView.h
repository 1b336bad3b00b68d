#pragma once

#include "game/web/impl/IWebViewImpl.h"
#include "platform/MainLoop.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

// A full-screen page of the learning platform and the keyword protocol it speaks with the game: the page's
// address gets the game's parameters in its query, the page closes itself with data or calls the game's
// keywords by trying to open addresses (impl::KeywordCall), and the game calls the page's functions.
class WebView {
public:
    using Argument = impl::IWebViewImpl::Argument;
    using KeywordFunction = impl::IWebViewImpl::KeywordFunction;
    // The page's close data (empty when it gave none).
    using CloseFunction = std::function<void(const std::string& data)>;
    using FailFunction = impl::IWebViewImpl::FailFunction;
    using Parameters = std::map<std::string, std::string>;

    static constexpr int randomLimit = 9999999;
    // A parameter's value longer than this is cut (with an ellipsis and a warning): as much as a shown text.
    static constexpr std::size_t maxParameterCharacters = 4096;

    // Null on a platform without web views; `failure` then says why.
    static std::shared_ptr<WebView> create(CloseFunction onEnded, FailFunction onFailed, std::string& failure,
                                           platform::MainLoop& loop = platform::MainLoop::instance());

    WebView(std::shared_ptr<impl::IWebViewImpl> impl, CloseFunction onEnded, FailFunction onFailed,
            platform::MainLoop& loop = platform::MainLoop::instance());
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // Opens the address with the parameters in its query (buildURL); with addOrigin the page learns that
    // the game opened it ("openedFrom", "device"), unless noRandom a "rand" number keeps any cache from
    // answering, and the player's "accessToken" comes along when the run's callback data holds one.
    void showURL(const std::string& url, Parameters parameters = {}, bool addOrigin = false, bool noRandom = false);
    void sendData(std::string_view function, const std::vector<Argument>& arguments);
    void removeKeywordCallback(std::string_view keyword);
    // Ends the page; the view is not used again.
    void dispose();
    void closedByView(const std::optional<std::string>& data);
    // Whatever the case the page writes the keyword in.
    void addKeywordCallback(std::string_view keyword, KeywordFunction function);

    // The address with the parameters' query put in before any fragment: keys and values percent-encoded
    // (encodeURIComponent), joined as key=value by "&" in key order, after a "?" or after the address's own
    // query and a "&". The separator is there even when there is no parameter.
    static std::string buildURL(std::string_view url, const Parameters& parameters);

private:
    // The player's token on the learning platform, from the run's callback data; none without one.
    static std::optional<std::string> accessToken();

    std::string m_openedFrom = "mobile";
    std::string m_device = "app";
    CloseFunction m_onEnded;
    FailFunction m_onFailed;
    std::shared_ptr<impl::IWebViewImpl::KeywordMap> m_keywordCallbacks;
    std::shared_ptr<impl::IWebViewImpl> m_impl;
    platform::MainLoop& m_loop;
};

} // namespace web
