#include "platform/events/EventListener.h"

namespace platform::events {

std::uint64_t EventListener::freshToken() {
    static std::uint64_t counter = 0;
    return ++counter;
}

} // namespace platform::events
