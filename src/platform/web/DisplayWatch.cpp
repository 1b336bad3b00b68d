#include "platform/web/DisplayWatch.h"

#include "platform/web/DisplayConnection.h"

#include <utility>

namespace platform::web {

DisplayWatch::DisplayWatch(MainLoop& loop, std::weak_ptr<DisplayConnection> display, std::function<void()> changed)
    : m_loop(loop), m_display(std::move(display)), m_changed(std::move(changed)) {
    const auto connection = m_display.lock();
    if (!connection || connection->broken()) {
        return;
    }
    // Events that came in with the answers to our own requests are in the connection's queue, not the socket.
    m_listener = loop.addReadable(
        connection->descriptor(), [this] { serve(); },
        [this] {
            const auto connection = m_display.lock();
            return MainLoop::Backlog{.toHandOver = connection && connection->eventsWaiting()};
        });
}

DisplayWatch::~DisplayWatch() {
    unwatch();
}

void DisplayWatch::serve() {
    const auto connection = m_display.lock();
    const bool changed = connection && connection->serve();
    // A closed socket left watched would keep the wait busy.
    if (!connection || connection->broken()) {
        unwatch();
    } else if (changed) {
        m_changed();
    }
}

void DisplayWatch::unwatch() {
    if (m_listener) {
        m_loop.removeReadable(*m_listener);
        m_listener.reset();
    }
}

} // namespace platform::web
