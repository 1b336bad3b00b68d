#pragma once

#include "platform/events/Event.h"
#include "platform/events/EventListener.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::events {

// Keeps listeners per event type and sends events to them. For an object in a tree (a display object), an
// event goes down from the root to the target's parent calling capture listeners (capturingPhase), then to
// the target's own listeners (atTarget), then, if it bubbles, up from the parent to the root
// (bubblingPhase). The way is fixed when the dispatch starts.
//
// Listeners of one object run by priority (higher first), then in the order they were added. Changes made
// while an event is under way are safe: a listener added meanwhile waits for the next event, a removed one
// is not called any more, even by the event under way, and an object destroyed meanwhile is skipped.
class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A listener is registered once per (type, listener, useCapture); adding it again changes nothing,
    // not even its priority. An empty listener is ignored.
    void addEventListener(std::string_view type, const EventListener& listener, bool useCapture = false,
                          std::int32_t priority = 0);
    void removeEventListener(std::string_view type, const EventListener& listener, bool useCapture = false);
    // Whether this object has a listener for type, for either phase.
    [[nodiscard]] bool hasEventListener(std::string_view type) const;

    // Sends event through the phases above with this object as its target.
    void dispatchEvent(Event& event);

    // Sends event to every object that has a listener for its type, each as the target with no capture or
    // bubble phase, in the order they got their first such listener: the runtime's way for enter-frame,
    // activate and deactivate.
    static void broadcast(Event& event);

    // Expires when this object is destroyed. Code that calls out (a listener may destroy the object), or
    // keeps a pointer to an object it does not own, holds a WatchedPtr, which reads it.
    [[nodiscard]] std::weak_ptr<const void> presence() const { return m_presence; }

protected:
    // The next object up the tree; none for a lone dispatcher.
    [[nodiscard]] virtual EventDispatcher* parentDispatcher() const { return nullptr; }

private:
    struct Registration {
        EventListener listener;
        bool useCapture;
        std::int32_t priority;
        bool removed = false;
    };
    using Registrations = std::vector<std::shared_ptr<Registration>>;

    // Calls this object's listeners of the event's type for the phase; false when the event was stopped.
    static bool deliver(EventDispatcher& node, Event& event, EventPhase phase);

    std::map<std::string, Registrations, std::less<>> m_listeners;
    std::shared_ptr<const int> m_presence = std::make_shared<const int>(0);
};

} // namespace platform::events
