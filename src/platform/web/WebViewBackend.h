#pragma once

#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

// What a web view hears from the page behind it. A backend may call these at any time of the loop; the view
// delivers them to its listeners in the gap between frames.
class WebViewClient {
public:
    // Values of the error events' errorID.
    static constexpr int32_t loadFailed = 1;     // a page could not be loaded
    static constexpr int32_t pageLost = 2;       // the browser ended, or closed or lost the page
    static constexpr int32_t addressRefused = 3; // an address the view does not open

    virtual void pageLoaded() = 0;
    virtual void locationChanged(const std::string& location) = 0;
    // The page itself wants to go to `location` and is held back until the view lets it (proceed).
    virtual void locationChanging(const std::string& location) = 0;
    virtual void failed(const std::string& text, int32_t errorID) = 0;

protected:
    ~WebViewClient() = default;
};

// The page behind one web view: a real browser's page, or a fake one in tests.
class WebViewBackend {
public:
    // The empty text, or why the press was not made.
    using PressDone = std::function<void(const std::string& failure)>;
    // A PNG picture, or none and why.
    using CaptureDone = std::function<void(std::vector<std::uint8_t> png, const std::string& failure)>;

    virtual ~WebViewBackend() = default;

    // Opens an http, https, file or about:blank address.
    virtual void load(const std::string& url) = 0;
    // Runs code in the page, as it is.
    virtual void evaluate(const std::string& code) = 0;
    // Lets the page go to the address it asked for (told through locationChanging).
    virtual void proceed(const std::string& url) = 0;
    // Where the view lies on the stage; none when it is not shown.
    virtual void place(const std::optional<geom::Rectangle>& stageArea) = 0;
    // Presses the element of id `elementId` as a player's mouse would, in its middle.
    virtual void press(const std::string& elementId, PressDone done) = 0;
    // The page as the browser drew it.
    virtual void capture(CaptureDone done) = 0;
};

} // namespace platform::web
