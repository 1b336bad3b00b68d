#include "platform/events/Event.h"

namespace platform::events {

Event::Event(std::string_view type, bool bubbles, bool cancelable)
    : m_type(type), m_bubbles(bubbles), m_cancelable(cancelable) {}

} // namespace platform::events
