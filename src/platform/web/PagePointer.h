#pragma once

#include "platform/geom/Point.h"
#include "platform/web/Fwd.h"
#include "platform/web/WebViewBackend.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

// The player's pointer over one page, as the browser's mouse events, and the page's drags and drops. The browser
// is asked to hand each drag over as it starts (interceptCommand) rather than run it itself: headless, it loses
// a drag whose first moves come in a quick run, as a frame's moves do. From the handing over on, the pointer's
// moves drag over the page and its release drops, where the browser's window would have it; a drag handed
// over after its release drops at once. Escape cancels a drag, as in the browser's window.
class PagePointer {
public:
    // Sent to the page's session before its first document.
    static constexpr std::string_view interceptCommand = "Input.setInterceptDrags";
    static constexpr std::string_view interceptedEvent = "Input.dragIntercepted";

    void send(Browser& browser, const std::string& sessionId, const WebViewBackend::Pointer& event);
    // The browser's interceptedEvent.
    void onDragIntercepted(Browser& browser, const std::string& sessionId, const nlohmann::json& params);
    // Whether the key went to a drag under way (which Escape cancels) rather than to the page.
    bool takesKey(Browser& browser, const std::string& sessionId, const WebViewBackend::Key& event);

private:
    // At the pointer, or at `at`.
    void drag(Browser& browser, const std::string& sessionId, std::string_view type) const;
    void drag(Browser& browser, const std::string& sessionId, std::string_view type, geom::Point at) const;

    // What is dragged, while a drag is on.
    std::optional<nlohmann::json> m_dragged;
    // The pointer as last sent.
    WebViewBackend::Pointer m_last;
};

} // namespace platform::web
