#pragma once

#include "platform/geom/Point.h"
#include "platform/ui/MouseCursor.h"

#include <string>
#include <string_view>

namespace platform::ui {

// The pointer device of the application: whether it shows a cursor, which cursor the application asks
// for, and where the pointer last was on the stage (global coordinates), as the pointer input reported it.
class Mouse {
public:
    // A window with a mouse; touches arrive as mouse events too.
    [[nodiscard]] static bool supportsCursor() { return true; }

    [[nodiscard]] static geom::Point position() { return s_position; }
    static void setPosition(const geom::Point& global) { s_position = global; }

    // A MouseCursor name; MouseCursor::AUTO by default. An unknown name is refused and the cursor kept.
    [[nodiscard]] static std::string_view cursor() { return s_cursor; }
    static bool setCursor(std::string_view name);

private:
    static inline geom::Point s_position;
    static inline std::string s_cursor{MouseCursor::AUTO};
};

} // namespace platform::ui
