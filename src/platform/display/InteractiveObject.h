#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/ui/Fwd.h"

#include <memory>

namespace platform::display {

// A display object that can take pointer and keyboard input; the flags are read by the input layer.
class InteractiveObject : public DisplayObject {
public:
    [[nodiscard]] bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool v) { m_mouseEnabled = v; }
    [[nodiscard]] bool doubleClickEnabled() const { return m_doubleClickEnabled; }
    void setDoubleClickEnabled(bool v) { m_doubleClickEnabled = v; }
    [[nodiscard]] bool tabEnabled() const { return m_tabEnabled; }
    void setTabEnabled(bool v) { m_tabEnabled = v; }
    // Opened by a right click over this object or anything inside it that has none of its own.
    [[nodiscard]] const std::shared_ptr<ui::ContextMenu>& contextMenu() const { return m_contextMenu; }
    void setContextMenu(std::shared_ptr<ui::ContextMenu> menu) { m_contextMenu = std::move(menu); }

protected:
    InteractiveObject() = default;

private:
    bool m_mouseEnabled = true;
    bool m_doubleClickEnabled = false;
    bool m_tabEnabled = false;
    std::shared_ptr<ui::ContextMenu> m_contextMenu;
};

} // namespace platform::display
