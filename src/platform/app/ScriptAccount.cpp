#include "platform/app/ScriptAccount.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/Stage.h"
#include "platform/ecma/FormatText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace platform::app {

using ecma::formatText;

namespace {

// The class's own name, without its namespaces.
std::string className(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string_view name = status == 0 && demangled ? demangled.get() : type.name();
    const std::size_t last = name.rfind("::");
    return std::string(last == std::string_view::npos ? name : name.substr(last + 2));
}

std::string when(std::int64_t frame, double ms) {
    return formatText("frame {} at {} ms", frame, ms);
}

std::string pointerWords(const char* name, const InputEvent& event) {
    return formatText("{} {} {}", name, event.x, event.y);
}

} // namespace

void ScriptAccount::markCame(std::string_view name, std::int64_t frame, double ms) {
    m_since = formatText("since the mark {} came, {}:", ecma::inQuotes(name), when(frame, ms));
    m_lines.clear();
    m_dropped = 0;
}

void ScriptAccount::passed(const InputEvent& held, std::int64_t frame, double ms) {
    add(formatText("{}: {} passed", when(frame, ms), words(held)));
}

void ScriptAccount::raised(std::string_view mark, std::int64_t frame, double ms) {
    add(formatText("{}: the mark {} raised", when(frame, ms), ecma::inQuotes(mark)));
}

void ScriptAccount::delivering(const InputEvent& event, std::int64_t frame, double ms) {
    add(formatText("{}: {}", when(frame, ms), words(event)));
    m_delivering = true;
}

void ScriptAccount::pointed(std::string_view type, display::InteractiveObject& target) {
    if (!m_delivering || m_lines.empty()) {
        return;
    }
    const display::DisplayObject* taker = &target;
    while (taker != nullptr && !taker->hasEventListener(type)) {
        taker = taker->parent();
    }
    m_lines.back() += formatText("; {} on {}, taken by {}", type, describe(target),
                                 taker != nullptr ? describe(*taker) : std::string("nothing"));
}

std::vector<std::string> ScriptAccount::lines() const {
    std::vector<std::string> all{m_since};
    all.insert(all.end(), m_lines.begin(), m_lines.end());
    if (m_dropped > 0) {
        all.push_back(formatText("and {} lines more", m_dropped));
    }
    return all;
}

void ScriptAccount::add(std::string line) {
    if (m_lines.size() >= maxLines) {
        ++m_dropped;
        m_delivering = false;
        return;
    }
    m_lines.push_back(std::move(line));
}

std::string ScriptAccount::words(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::keyDown:
            return formatText("key_down {}", event.keyCode);
        case InputEvent::Kind::keyUp:
            return formatText("key_up {}", event.keyCode);
        case InputEvent::Kind::text:
            return formatText("text {}", ecma::inQuotes(event.text));
        case InputEvent::Kind::activate:
            return "activate";
        case InputEvent::Kind::deactivate:
            return "deactivate";
        case InputEvent::Kind::resize:
            return formatText("resize {} {}", event.width, event.height);
        case InputEvent::Kind::close:
            return "close";
        case InputEvent::Kind::pointerDown:
            return pointerWords("pointer_down", event);
        case InputEvent::Kind::pointerMove:
            return pointerWords("pointer_move", event);
        case InputEvent::Kind::pointerUp:
            return pointerWords("pointer_up", event);
        case InputEvent::Kind::wheel:
            return formatText("wheel {}", event.delta);
        case InputEvent::Kind::pointerLeave:
            return "pointer_leave";
        case InputEvent::Kind::pointerMenu:
            return pointerWords("pointer_menu", event);
        case InputEvent::Kind::screenshot:
            return "screenshot " + event.file;
        case InputEvent::Kind::pageWait:
            return "page_wait";
        case InputEvent::Kind::pagePress:
            return "page_press " + event.element;
        case InputEvent::Kind::markWait:
            return "mark_wait " + event.element;
        case InputEvent::Kind::pageClosed:
            return "page_closed";
        case InputEvent::Kind::dialogWait:
            return "dialog_wait";
        case InputEvent::Kind::randomSeed:
            return formatText("random_seed {}", event.keyCode);
    }
    return {};
}

std::string ScriptAccount::describe(const display::DisplayObject& object) {
    std::vector<std::string> path;
    for (const display::DisplayObject* at = &object; at != nullptr; at = at->parent()) {
        if (dynamic_cast<const display::Stage*>(at) != nullptr) {
            path.insert(path.begin(), "the stage");
            break;
        }
        std::string step = className(typeid(*at));
        if (!at->name().empty()) {
            step += " " + ecma::inQuotes(at->name());
        }
        path.insert(path.begin(), std::move(step));
    }
    std::string text;
    for (const std::string& step : path) {
        text += (text.empty() ? "" : " > ") + step;
    }
    return text;
}

} // namespace platform::app
