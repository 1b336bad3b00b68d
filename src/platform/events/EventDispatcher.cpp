#include "platform/events/EventDispatcher.h"

#include "platform/events/WatchedPtr.h"

#include <algorithm>

namespace platform::events {

namespace {

using Recipient = WatchedPtr<EventDispatcher>;

// Per event type, the objects that have a listener for it, in the order they got the first one.
// Never destroyed, so that dispatchers destroyed late at exit can still leave it.
std::map<std::string, std::vector<Recipient>, std::less<>>& recipients() {
    static auto* byType = new std::map<std::string, std::vector<Recipient>, std::less<>>();
    return *byType;
}

void forget(std::string_view type, const EventDispatcher* dispatcher) {
    auto& byType = recipients();
    const auto found = byType.find(type);
    if (found == byType.end()) {
        return;
    }
    std::erase_if(found->second, [dispatcher](const Recipient& r) { return r.get() == dispatcher; });
    if (found->second.empty()) {
        byType.erase(found);
    }
}

// The event's dispatch state, put back after a dispatch that ran inside another dispatch of it.
struct DispatchState {
    EventDispatcher* target;
    EventDispatcher* currentTarget;
    EventPhase phase;
    bool stopped;
    bool stoppedImmediately;
};

} // namespace

EventDispatcher::~EventDispatcher() {
    for (auto& [type, registrations] : m_listeners) {
        for (auto& registration : registrations) {
            registration->removed = true;
        }
        forget(type, this);
    }
}

void EventDispatcher::addEventListener(std::string_view type, const EventListener& listener, bool useCapture,
                                       std::int32_t priority) {
    if (!listener) {
        return;
    }
    auto found = m_listeners.find(type);
    if (found == m_listeners.end()) {
        found = m_listeners.emplace(std::string(type), Registrations()).first;
        recipients()[std::string(type)].emplace_back(this);
    }
    Registrations& registrations = found->second;
    const bool known = std::any_of(registrations.begin(), registrations.end(), [&](const auto& r) {
        return r->useCapture == useCapture && r->listener.sameAs(listener);
    });
    if (known) {
        return;
    }
    // After every listener of the same or a higher priority.
    const auto position = std::find_if(registrations.begin(), registrations.end(),
                                       [priority](const auto& r) { return r->priority < priority; });
    registrations.insert(position, std::make_shared<Registration>(Registration{listener, useCapture, priority}));
}

void EventDispatcher::removeEventListener(std::string_view type, const EventListener& listener, bool useCapture) {
    const auto found = m_listeners.find(type);
    if (found == m_listeners.end()) {
        return;
    }
    Registrations& registrations = found->second;
    const auto registration = std::find_if(registrations.begin(), registrations.end(), [&](const auto& r) {
        return r->useCapture == useCapture && r->listener.sameAs(listener);
    });
    if (registration == registrations.end()) {
        return;
    }
    (*registration)->removed = true;
    registrations.erase(registration);
    if (registrations.empty()) {
        m_listeners.erase(found);
        forget(type, this);
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return m_listeners.find(type) != m_listeners.end();
}

bool EventDispatcher::deliver(EventDispatcher& node, Event& event, EventPhase phase) {
    const auto found = node.m_listeners.find(event.type());
    if (found == node.m_listeners.end()) {
        return !event.m_stopped;
    }
    const bool capture = phase == EventPhase::capturingPhase;
    // The listeners present now; the node itself may be gone before the last one has run.
    const Registrations registrations = found->second;
    event.m_currentTarget = &node;
    event.m_phase = phase;
    for (const auto& registration : registrations) {
        if (event.m_stoppedImmediately) {
            break;
        }
        if (!registration->removed && registration->useCapture == capture) {
            registration->listener(event);
        }
    }
    return !event.m_stopped;
}

void EventDispatcher::dispatchEvent(Event& event) {
    const bool nested = event.m_phase != EventPhase::none;
    const DispatchState saved{event.m_target, event.m_currentTarget, event.m_phase, event.m_stopped,
                              event.m_stoppedImmediately};
    event.m_target = this;
    event.m_stopped = false;
    event.m_stoppedImmediately = false;

    // The ancestors, nearest first, fixed now.
    std::vector<WatchedPtr<EventDispatcher>> ancestors;
    for (EventDispatcher* p = parentDispatcher(); p != nullptr; p = p->parentDispatcher()) {
        ancestors.emplace_back(p);
    }
    const WatchedPtr<EventDispatcher> self(this);

    bool going = true;
    for (auto it = ancestors.rbegin(); going && it != ancestors.rend(); ++it) {
        if (EventDispatcher* ancestor = it->get()) {
            going = deliver(*ancestor, event, EventPhase::capturingPhase);
        }
    }
    if (going && self.get() != nullptr) {
        going = deliver(*this, event, EventPhase::atTarget);
    }
    for (auto it = ancestors.begin(); going && event.bubbles() && it != ancestors.end(); ++it) {
        if (EventDispatcher* ancestor = it->get()) {
            going = deliver(*ancestor, event, EventPhase::bubblingPhase);
        }
    }

    if (nested) {
        event.m_target = saved.target;
        event.m_currentTarget = saved.currentTarget;
        event.m_phase = saved.phase;
        event.m_stopped = saved.stopped;
        event.m_stoppedImmediately = saved.stoppedImmediately;
    } else {
        event.m_currentTarget = nullptr;
        event.m_phase = EventPhase::none;
    }
}

void EventDispatcher::broadcast(Event& event) {
    const auto found = recipients().find(event.type());
    if (found == recipients().end()) {
        return;
    }
    const std::vector<Recipient> targets = found->second;
    for (const Recipient& recipient : targets) {
        EventDispatcher* target = recipient.get();
        if (target == nullptr) {
            continue;
        }
        event.m_target = target;
        event.m_stopped = false;
        event.m_stoppedImmediately = false;
        deliver(*target, event, EventPhase::atTarget);
    }
    event.m_currentTarget = nullptr;
    event.m_phase = EventPhase::none;
}

} // namespace platform::events
