#pragma once

#include "platform/events/Event.h"

#include <string_view>

namespace platform::events {

// Sent to a context menu entry when the user chooses it.
class ContextMenuEvent : public Event {
public:
    static constexpr std::string_view MENU_ITEM_SELECT = "menuItemSelect";

    explicit ContextMenuEvent(std::string_view type) : Event(type) {}
};

} // namespace platform::events
