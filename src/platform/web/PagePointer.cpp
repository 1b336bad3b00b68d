#include "platform/web/PagePointer.h"

#include "platform/web/Browser.h"
#include "platform/web/DevToolsMessage.h"

namespace platform::web {

namespace {

using Pointer = WebViewBackend::Pointer;

// A point off the page, above and to the left of it.
const geom::Point outside(-1, -1);

std::string_view mouseType(Pointer::Type type) {
    switch (type) {
        case Pointer::Type::pressed:
            return "mousePressed";
        case Pointer::Type::released:
            return "mouseReleased";
        case Pointer::Type::wheel:
            return "mouseWheel";
        case Pointer::Type::moved:
            break;
    }
    return "mouseMoved";
}

std::string_view buttonName(Pointer::Button button) {
    switch (button) {
        case Pointer::Button::left:
            return "left";
        case Pointer::Button::right:
            return "right";
        case Pointer::Button::none:
            break;
    }
    return "none";
}

} // namespace

// Other presses and the wheel do nothing during a drag, as in the browser's window.
void PagePointer::send(Browser& browser, const std::string& sessionId, const Pointer& event) {
    m_last = event;
    if (!m_dragged) {
        browser.send("Input.dispatchMouseEvent",
                     {{"type", mouseType(event.type)},
                      {"x", event.x},
                      {"y", event.y},
                      {"button", buttonName(event.button)},
                      {"buttons", event.buttons},
                      {"clickCount", event.clickCount},
                      {"deltaX", 0},
                      {"deltaY", event.deltaY},
                      {"modifiers", event.modifiers}},
                     sessionId);
    } else if (event.type == Pointer::Type::moved) {
        drag(browser, sessionId, "dragOver");
    } else if (event.type == Pointer::Type::released) {
        drag(browser, sessionId, "dragOver");
        drag(browser, sessionId, "drop");
        m_dragged.reset();
    }
}

void PagePointer::onDragIntercepted(Browser& browser, const std::string& sessionId, const nlohmann::json& params) {
    const nlohmann::json& data = DevToolsMessage::memberOf(params, "data");
    if (!data.is_object()) {
        return;
    }
    m_dragged = data;
    drag(browser, sessionId, "dragEnter");
    drag(browser, sessionId, "dragOver");
    if (m_last.buttons == 0) {
        drag(browser, sessionId, "drop");
        m_dragged.reset();
    }
}

bool PagePointer::takesKey(Browser& browser, const std::string& sessionId, const WebViewBackend::Key& event) {
    if (!m_dragged) {
        return false;
    }
    // The browser has no cancel: the drag leaves the page, and ends there, where nothing takes it.
    if (event.type == WebViewBackend::Key::Type::down && event.key == "Escape") {
        drag(browser, sessionId, "dragOver", outside);
        drag(browser, sessionId, "drop", outside);
        m_dragged.reset();
    }
    return true;
}

void PagePointer::drag(Browser& browser, const std::string& sessionId, std::string_view type) const {
    drag(browser, sessionId, type, {m_last.x, m_last.y});
}

// Only the entry and the drop read what is dragged: the moves over the page leave it out, however much a page
// put in.
void PagePointer::drag(Browser& browser, const std::string& sessionId, std::string_view type, geom::Point at) const {
    nlohmann::json data =
        type == "dragOver"
            ? nlohmann::json{{"items", nlohmann::json::array()},
                             {"dragOperationsMask", DevToolsMessage::memberOf(*m_dragged, "dragOperationsMask")}}
            : *m_dragged;
    browser.send("Input.dispatchDragEvent",
                 {{"type", type}, {"x", at.x}, {"y", at.y}, {"data", std::move(data)}, {"modifiers", m_last.modifiers}},
                 sessionId);
}

} // namespace platform::web
