#include "platform/ui/Mouse.h"

#include <algorithm>
#include <array>

namespace platform::ui {

bool Mouse::setCursor(std::string_view name) {
    constexpr std::array known{MouseCursor::AUTO, MouseCursor::ARROW, MouseCursor::BUTTON, MouseCursor::HAND,
                               MouseCursor::IBEAM};
    if (std::find(known.begin(), known.end(), name) == known.end()) {
        return false;
    }
    s_cursor = name;
    return true;
}

} // namespace platform::ui
