#pragma once

#include "platform/events/EventDispatcher.h"

#include <string>
#include <string_view>

namespace platform::ui {

// One entry of a context menu. Choosing an enabled, visible entry sends it
// ContextMenuEvent::MENU_ITEM_SELECT.
class ContextMenuItem : public events::EventDispatcher {
public:
    explicit ContextMenuItem(std::string caption, bool separatorBefore = false, bool enabled = true,
                             bool visible = true)
        : caption(std::move(caption)), separatorBefore(separatorBefore), enabled(enabled), visible(visible) {}

    std::string caption;
    // A line above the entry.
    bool separatorBefore;
    bool enabled;
    bool visible;
};

} // namespace platform::ui
