#pragma once

#include "platform/ui/ContextMenuItem.h"

#include <memory>
#include <vector>

namespace platform::ui {

// The menu a right click opens over an object that carries it (or over something inside it). Our stand-in
// has no built-in entries, so only the custom ones are shown.
class ContextMenu {
public:
    // Nothing to hide here; kept so that callers read as on the device.
    void hideBuiltInItems() {}

    std::vector<std::shared_ptr<ContextMenuItem>> customItems;
};

} // namespace platform::ui
