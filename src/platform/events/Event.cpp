#include "platform/events/Event.h"

namespace platform::events {

Event::Event(std::string_view type, bool bubbles) : m_type(type), m_bubbles(bubbles) {}

} // namespace platform::events
