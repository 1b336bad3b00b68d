#pragma once

#include "platform/events/EventPhase.h"
#include "platform/events/Fwd.h"

#include <string>
#include <string_view>

namespace platform::events {

// Something that happened, sent by an EventDispatcher to its listeners. Listeners receive it by reference
// and may stop its propagation; target, currentTarget and phase are set by the dispatch.
class Event {
public:
    // Types of the runtime, with its texts.
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view MOUSE_LEAVE = "mouseLeave";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view RESIZE = "resize";

    explicit Event(std::string_view type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    [[nodiscard]] const std::string& type() const { return m_type; }
    [[nodiscard]] bool bubbles() const { return m_bubbles; }
    // Whether a listener may stop what the event announces, with preventDefault().
    [[nodiscard]] bool cancelable() const { return m_cancelable; }
    // Does nothing for an event that is not cancelable.
    void preventDefault() { m_defaultPrevented = m_cancelable; }
    [[nodiscard]] bool isDefaultPrevented() const { return m_defaultPrevented; }
    // The object the event was sent to; null before it was dispatched.
    [[nodiscard]] EventDispatcher* target() const { return m_target; }
    // The object whose listeners are being called.
    [[nodiscard]] EventDispatcher* currentTarget() const { return m_currentTarget; }
    [[nodiscard]] EventPhase eventPhase() const { return m_phase; }

    // The listeners of the current object still run; no further object is reached.
    void stopPropagation() { m_stopped = true; }
    // No further listener runs, not even those of the current object.
    void stopImmediatePropagation() {
        m_stopped = true;
        m_stoppedImmediately = true;
    }

private:
    friend class EventDispatcher;

    std::string m_type;
    bool m_bubbles;
    bool m_cancelable;
    bool m_defaultPrevented = false;
    EventDispatcher* m_target = nullptr;
    EventDispatcher* m_currentTarget = nullptr;
    EventPhase m_phase = EventPhase::none;
    bool m_stopped = false;
    bool m_stoppedImmediately = false;
};

} // namespace platform::events
