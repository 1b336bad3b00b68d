#include "platform/app/ScriptMarks.h"

namespace platform::app {

namespace {

std::list<ScriptMarks::Listener>& listeners() {
    static std::list<ScriptMarks::Listener> all;
    return all;
}

} // namespace

ScriptMarks::Listening::Listening(Listener listener)
    : m_at(listeners().insert(listeners().end(), std::move(listener))) {}

ScriptMarks::Listening::~Listening() {
    listeners().erase(m_at);
}

void ScriptMarks::raise(std::string_view name) {
    for (const Listener& listener : listeners()) {
        listener(name);
    }
}

} // namespace platform::app
